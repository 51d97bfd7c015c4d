# GoogleTest from Debian's sources, built with whichever toolchain this tree uses, so
# the native and the Windows tree link the same way.
set(K208_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
if(WIN32)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(${K208_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
  # Listing a test binary's cases needs Wine: do it when ctest runs, not at build time.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()

# k208_window_tests(TARGET SHARDS): TARGET's tests, which make windows in the test's own
# process and look at the focus and the active window, in SHARDS processes side by side,
# each on a desktop of its own (K208_OWN_DESKTOP_EMULATOR): on a shared one another
# process's window activated meanwhile takes the focus from under a test.
function(k208_window_tests target shards)
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${target}.${shard}
      COMMAND ${K208_OWN_DESKTOP_EMULATOR} $<TARGET_FILE:${target}> --gtest_color=no)
    set_tests_properties(${target}.${shard} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}" TIMEOUT 300)
  endforeach()
endfunction()
