# The release archive: `cmake --build build/windows --target package` makes
# k208-<version>-win32.zip (the 64-bit tree: -win64) with k208z.exe, k208-cad-sim.exe and the user's guide as a
# plain text file, the licence, and its SHA-256 beside it. The archive holds the files
# themselves, no folder: they go next to the drawing transform. Two builds of one commit
# give the same archive (cmake/ReproducibleZip.cmake), so anyone can check the SHA-256.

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

# The licence under a name of its own: the transform's folder may hold other tools'
# LICENSE.txt. CR LF for Windows' editors.
set(K208_LICENSE_TEXT ${PROJECT_BINARY_DIR}/guide/k208z-license.txt)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${K208_LICENSE_TEXT} @ONLY NEWLINE_STYLE CRLF)
install(FILES ${K208_LICENSE_TEXT} DESTINATION .)

# Only the package target needs zip; a tree without it still builds and tests.
find_program(K208_ZIP zip)
# win32 for the 32-bit programs, which are the ones released: they run on 32- and 64-bit
# Windows and in both kinds of Wine prefix.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(K208_ARCHIVE_KIND win32)
else()
  set(K208_ARCHIVE_KIND win64)
endif()
set(CPACK_PACKAGE_FILE_NAME k208-${PROJECT_VERSION}-${K208_ARCHIVE_KIND})
set(K208_ARCHIVE ${PROJECT_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip)
# Not CPack's ZIP: it stores the owner and the disk's time stamps. The packaged programs
# only are built for it, not the tests. A tree once packaged by CPack keeps its config,
# which reserves the name package.
file(REMOVE ${PROJECT_BINARY_DIR}/CPackConfig.cmake ${PROJECT_BINARY_DIR}/CPackSourceConfig.cmake)
add_custom_target(package
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DARCHIVE=${K208_ARCHIVE}
    -DZIP=${K208_ZIP} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -P ${PROJECT_SOURCE_DIR}/cmake/ReproducibleZip.cmake
  COMMENT "Making the release archive"
  VERBATIM)
add_dependencies(package k208z k208-cad-sim k208_guide)
