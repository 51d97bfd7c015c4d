# The layers' headers are included as "<layer>/Name.h", yet a target may see only the
# layers it links. So each layer exposes a folder of its own in the build tree holding
# one link, named after the layer, to its sources: linking k208_platform puts
# layers/platform on the include path, where "platform/…" resolves and "vcl/…" does not.
#
# k208_layer_include_dir(LAYER OUT_VAR): that folder, made at configure time.
function(k208_layer_include_dir layer out)
  set(dir ${PROJECT_BINARY_DIR}/layers/${layer})
  if(NOT IS_SYMLINK ${dir}/${layer})
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${dir}/${layer} SYMBOLIC)
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()
