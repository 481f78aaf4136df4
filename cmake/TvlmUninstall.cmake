# `cmake --build <build> --target uninstall` removes what `cmake --install` wrote, as listed in that
# build's install_manifest.txt (the help setting included).
if(NOT TARGET uninstall)
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DTVLM_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            -P ${CMAKE_CURRENT_LIST_DIR}/TvlmUninstallScript.cmake
    COMMENT "Removing the installed Tarvelo Meter files" VERBATIM)
endif()
