# Adds the named subfolders of the calling folder: tests, benchmarks and tools keep one folder per
# area, each listed by name. A listed folder that is missing stops the configuration (plain
# add_subdirectory), and so does a folder with a CMakeLists.txt that is not listed: the build is
# never silently smaller than the tree.
function(tvlm_add_subfolders)
  foreach(child IN LISTS ARGN)
    add_subdirectory(${child})
  endforeach()
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(file IN LISTS present)
    get_filename_component(child ${file} DIRECTORY)
    if(NOT child IN_LIST ARGN)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${child} has a CMakeLists.txt but is not listed in "
                          "${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()
endfunction()
