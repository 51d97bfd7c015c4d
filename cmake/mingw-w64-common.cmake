# Cross build for Windows with mingw-w64, included by the toolchain file of each
# architecture once it has set K208_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR. The -posix
# compilers: the -win32 ones have no std::mutex, which GoogleTest needs. Linked
# statically, so an .exe needs no mingw DLL beside it. Tests run under Wine through
# scripts/lib/wine-run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${K208_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${K208_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${K208_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${K208_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No link time in the PE header: two builds of one commit give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

cmake_path(ABSOLUTE_PATH CMAKE_CURRENT_LIST_DIR NORMALIZE OUTPUT_VARIABLE _k208_cmake_dir)
cmake_path(GET _k208_cmake_dir PARENT_PATH _k208_source_dir)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_k208_source_dir}/scripts/lib/wine-run)
