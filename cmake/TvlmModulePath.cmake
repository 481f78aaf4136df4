# The path a program of this build finds the module under, as a C string literal for
# TVLM_MODULE_PATH-style definitions. Windows programs get it relative to their own folder (with
# VstModule::besideProgram), since they run under Wine or on another machine's drive letters.
function(tvlm_module_path_definition out_var)
  if(WIN32)
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_BINARY_DIR}/TarveloMeter.dll)
    string(REPLACE "/" "\\\\" relative "${relative}")
    set(${out_var} "\"${relative}\"" PARENT_SCOPE)
  else()
    set(${out_var} "\"$<TARGET_FILE:TarveloMeter>\"" PARENT_SCOPE)
  endif()
endfunction()
