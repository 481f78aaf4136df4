# Stages the licences under their installed names and runs makensis (cmake -P, from the
# tvlm_installer target). Without the 64-bit DLL there is no installer: said, not fatal, so a
# 32-bit build alone still builds.
foreach(var MAKENSIS SCRIPT VERSION DLL32 DLL64 MANUAL_DIR LICENCES STAGE OUTFILE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeInstaller.cmake needs -D${var}")
  endif()
endforeach()
if(NOT EXISTS "${DLL64}")
  message(WARNING "No installer: the 64-bit DLL ${DLL64} is missing (build the windows-x86_64 preset first)")
  return()
endif()

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/licences")
string(REPLACE "|" ";" LICENCES "${LICENCES}")
foreach(entry ${LICENCES})
  string(REGEX MATCH "^(.*)=([^=]+)$" _ "${entry}")
  configure_file("${CMAKE_MATCH_1}" "${STAGE}/licences/${CMAKE_MATCH_2}" COPYONLY)
endforeach()
get_filename_component(out_dir "${OUTFILE}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(
  COMMAND "${MAKENSIS}" -V2 -NOCD "-DVERSION=${VERSION}" "-DDLL32=${DLL32}" "-DDLL64=${DLL64}"
          "-DMANUAL_DIR=${MANUAL_DIR}" "-DLICENSE_DIR=${STAGE}/licences" "-DOUTFILE=${OUTFILE}" "${SCRIPT}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "makensis failed (${status})")
endif()
message(STATUS "Installer: ${OUTFILE}")
