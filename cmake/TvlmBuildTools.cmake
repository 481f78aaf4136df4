# Programs the build runs (the artwork and glyph generators) run on the build machine. A native
# build makes them as ordinary targets; a cross build makes them once with the build machine's own
# compiler, in the external project cmake/buildtools.
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(TVLM_HOST_CXX_COMPILER c++ CACHE STRING "C++ compiler for programs that run on the build machine")
  set(TVLM_BUILDTOOLS_DIR ${CMAKE_BINARY_DIR}/buildtools)
  ExternalProject_Add(tvlm_buildtools
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/buildtools
    BINARY_DIR ${TVLM_BUILDTOOLS_DIR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${TVLM_HOST_CXX_COMPILER}
               -DTVLM_WERROR=${TVLM_WERROR}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${TVLM_BUILDTOOLS_DIR}/bin/tvlm_artwork ${TVLM_BUILDTOOLS_DIR}/bin/tvlm_glyphs)
endif()

# Sets <command_var> to what runs the build tool <name> and <depends_var> to what a custom command
# must depend on to have it built first.
function(tvlm_build_tool name command_var depends_var)
  if(CMAKE_CROSSCOMPILING)
    set(${command_var} ${TVLM_BUILDTOOLS_DIR}/bin/${name} PARENT_SCOPE)
    set(${depends_var} tvlm_buildtools PARENT_SCOPE)
  else()
    set(${command_var} $<TARGET_FILE:${name}> PARENT_SCOPE)
    set(${depends_var} ${name} PARENT_SCOPE)
  endif()
endfunction()
