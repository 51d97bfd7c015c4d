# The one version number is project(k208 VERSION …). From it come the release archive's
# name, the version resource and manifest of the programs, and k208-cad-sim --version.
foreach(part MINOR PATCH)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    set(K208_VERSION_${part} 0)
  else()
    set(K208_VERSION_${part} ${PROJECT_VERSION_${part}})
  endif()
endforeach()
set(K208_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${K208_VERSION_MINOR}.${K208_VERSION_PATCH}.0")

# Generated files the resource scripts include by name (k208_version.h, k208z.manifest).
set(K208_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/resources/Version.h.in ${K208_GENERATED_DIR}/k208_version.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/k208z.manifest.in ${K208_GENERATED_DIR}/k208z.manifest
  @ONLY)
