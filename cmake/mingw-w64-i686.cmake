# 32-bit Windows: the program that is released. It runs on 32- and 64-bit Windows and in
# both kinds of Wine prefix, as the 32-bit CAD it sits beside does.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(K208_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
