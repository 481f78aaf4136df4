# Records where the installed manual is, so the plug-in's "Help" entry can open it: writes
# Help_file=<prefix>/share/doc/tarvelo-meter/manual/index.html into the machine settings file the
# plug-in reads (platform/os MachineSettings). Honours DESTDIR for staged installs; a prefix whose
# path does not fit (255 bytes) or a settings folder that cannot be written is reported, not fatal.
option(TVLM_INSTALL_MACHINE_SETTINGS "Write /etc/tarvelo/tarvelo-meter.conf when installing" ON)
if(TVLM_INSTALL_MACHINE_SETTINGS AND NOT WIN32)
  # The install script runs from any folder; stage the file in the build tree, not there.
  install(CODE "set(_tvlm_stage_dir \"${CMAKE_CURRENT_BINARY_DIR}\")")
  install(CODE [[
    set(_tvlm_manual "${CMAKE_INSTALL_PREFIX}/share/doc/tarvelo-meter/manual/index.html")
    set(_tvlm_conf "$ENV{DESTDIR}/etc/tarvelo/tarvelo-meter.conf")
    string(LENGTH "${_tvlm_manual}" _tvlm_length)
    if(_tvlm_length GREATER 255)
      message(WARNING "Manual path longer than 255 bytes; Help will not find it: ${_tvlm_manual}")
    else()
      set(_tvlm_staged "${_tvlm_stage_dir}/tarvelo-meter.conf")
      file(WRITE "${_tvlm_staged}" "# Written by the Tarvelo Meter install step.\nHelp_file=${_tvlm_manual}\n")
      execute_process(COMMAND "${CMAKE_COMMAND}" -E make_directory "$ENV{DESTDIR}/etc/tarvelo"
                      RESULT_VARIABLE _tvlm_rc OUTPUT_QUIET ERROR_QUIET)
      if(_tvlm_rc EQUAL 0)
        execute_process(COMMAND "${CMAKE_COMMAND}" -E copy "${_tvlm_staged}" "${_tvlm_conf}"
                        RESULT_VARIABLE _tvlm_rc OUTPUT_QUIET ERROR_QUIET)
      endif()
      if(_tvlm_rc EQUAL 0)
        message(STATUS "Installing: ${_tvlm_conf}")
        # In install_manifest.txt (so uninstall removes it), without DESTDIR like every other file.
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "/etc/tarvelo/tarvelo-meter.conf")
      else()
        message(WARNING "Could not write ${_tvlm_conf} (run the install as root); Help will not find the manual")
      endif()
    endif()
  ]])
endif()
