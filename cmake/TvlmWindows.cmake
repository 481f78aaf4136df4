# Windows builds (cross-compiled with mingw-w64 on Debian): resources, Google Test from Debian's
# source package, and Wine to run the test programs.
enable_language(RC)

# Debian ships Google Test for Linux only, and its sources for everything else.
function(tvlm_googletest_from_source)
  set(source /usr/src/googletest/googletest)
  if(NOT EXISTS ${source}/CMakeLists.txt)
    message(FATAL_ERROR "Google Test sources not found in ${source} (Debian package googletest)")
  endif()
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${source} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # It names its targets GTest::gtest and GTest::gtest_main itself.
endfunction()

# Test programs run under Wine, in a prefix of this build's own, made on first use.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(TVLM_WINE wine)
  if(TVLM_WINE)
    set(TVLM_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/WineRun.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
    # Made now rather than by the first test program, whose listing of its tests has a time limit.
    if(NOT EXISTS ${TVLM_WINEPREFIX}/.tvlm-ready)
      message(STATUS "Preparing the Wine prefix ${TVLM_WINEPREFIX}")
      execute_process(COMMAND ${CMAKE_BINARY_DIR}/wine-run.sh --prepare TIMEOUT 900)
    endif()
  else()
    message(STATUS "Wine not found: the Windows test programs are built but cannot be run here")
  endif()
endif()
