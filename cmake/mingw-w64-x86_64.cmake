# 64-bit Windows: built and tested beside the released 32-bit program, where pointer-size
# faults show.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(K208_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
