# The release archive: `cmake --build build/windows --target package` makes
# k208-<version>-win64.zip with k208z.exe, k208-cad-sim.exe and the user's guide as a
# plain text file, and its SHA-256 beside it. The archive holds the files themselves,
# no folder: they go next to the drawing transform.

# The guide is written once, in docs/ja/ (Markdown, UTF-8); the text file is made from
# it at build time, in code page 932 with CR LF, and installed with the programs.
find_program(K208_ICONV iconv)
if(NOT K208_ICONV)
  message(FATAL_ERROR "iconv is needed to make the guide's text file (Debian: libc-bin)")
endif()
set(K208_GUIDE_SOURCE ${PROJECT_SOURCE_DIR}/docs/ja/README.md)
set(K208_GUIDE_TEXT ${PROJECT_BINARY_DIR}/guide/k208z.txt)
add_custom_command(
  OUTPUT ${K208_GUIDE_TEXT}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${K208_GUIDE_SOURCE} -DOUTPUT=${K208_GUIDE_TEXT}
    -DICONV=${K208_ICONV} -P ${PROJECT_SOURCE_DIR}/cmake/GuideText.cmake
  DEPENDS ${K208_GUIDE_SOURCE} ${PROJECT_SOURCE_DIR}/cmake/GuideText.cmake
  COMMENT "Making the guide's text file k208z.txt"
  VERBATIM)
add_custom_target(k208_guide ALL DEPENDS ${K208_GUIDE_TEXT})
install(FILES ${K208_GUIDE_TEXT} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME k208)
set(CPACK_PACKAGE_VENDOR Kelvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME k208-${PROJECT_VERSION}-win64)
# For the tests; include(CPack) leaves CPACK_PACKAGE_FILE_NAME naming the source package.
set(K208_ARCHIVE ${PROJECT_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
