# cmake -DK208_SOURCE_DIR=DIR -P LayerIncludes.cmake: fails, naming each offending line,
# when a layer's file includes a layer that it may not depend on, when the settings
# layer, which is portable C++, asks which system it is built for, or when the widget
# layer, which serves whichever program describes itself to it (vcl/AppTraits.h), names
# the program's windows, icon or font. The include paths stop
# a source from reaching a layer its target does not link; this also catches a header
# that only the targets of other layers ever compile.
cmake_minimum_required(VERSION 3.25)
set(k208_layer_may_include_settings settings)
set(k208_layer_may_include_platform platform settings)
set(k208_layer_may_include_resources resources)
set(k208_layer_may_include_vcl vcl platform resources)
set(k208_layer_may_include_dialog dialog vcl platform settings resources)
set(k208_layer_may_include_app app dialog vcl platform settings resources)
set(k208_layer_may_include_tools tools platform settings)
set(k208_layers settings platform resources vcl dialog app tools)
set(k208_all_layers ${k208_layers} tests)

if(NOT IS_DIRECTORY "${K208_SOURCE_DIR}")
  message(FATAL_ERROR "K208_SOURCE_DIR: no folder ${K208_SOURCE_DIR}")
endif()
set(offences 0)
foreach(layer IN LISTS k208_layers)
  file(GLOB_RECURSE files RELATIVE ${K208_SOURCE_DIR}
    ${K208_SOURCE_DIR}/${layer}/*.h ${K208_SOURCE_DIR}/${layer}/*.cpp
    ${K208_SOURCE_DIR}/${layer}/*.rc ${K208_SOURCE_DIR}/${layer}/*.in)
  foreach(file IN LISTS files)
    file(STRINGS ${K208_SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([a-z]+)/.*" "\\1" used "${line}")
      if(used IN_LIST k208_all_layers AND NOT used IN_LIST k208_layer_may_include_${layer})
        message("${file}: ${layer} may not include ${used}: ${line}")
        math(EXPR offences "${offences} + 1")
      endif()
    endforeach()
    if(layer STREQUAL "settings")
      file(STRINGS ${K208_SOURCE_DIR}/${file} system REGEX "_WIN32|WIN64|<windows\\.h>")
      foreach(line IN LISTS system)
        message("${file}: settings is the same on every system: ${line}")
        math(EXPR offences "${offences} + 1")
      endforeach()
    endif()
    if(layer STREQUAL "vcl")
      file(STRINGS ${K208_SOURCE_DIR}/${file} named ENCODING UTF-8
        REGEX "K208(Window|Notice)|k208z|MAINICON|\\\\xFF2D\\\\xFF33|ＭＳ")
      foreach(line IN LISTS named)
        message("${file}: vcl names no program, the program tells it of itself: ${line}")
        math(EXPR offences "${offences} + 1")
      endforeach()
    endif()
  endforeach()
endforeach()
if(offences GREATER 0)
  message(FATAL_ERROR "${offences} line(s) reach past their layer")
endif()
