# Shared part of the mingw-w64 cross toolchains; the per-target files set TVLM_MINGW_TRIPLE and
# CMAKE_SYSTEM_PROCESSOR, then include this.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

# The posix threading variant: std::thread and std::mutex need it.
set(CMAKE_C_COMPILER ${TVLM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TVLM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TVLM_MINGW_TRIPLE}-windres)
set(CMAKE_ASM_COMPILER ${TVLM_MINGW_TRIPLE}-gcc-posix)

set(CMAKE_FIND_ROOT_PATH /usr/${TVLM_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything links the compiler's runtime statically (libgcc, libstdc++, winpthread), so the DLL
# and the test programs need no DLL beside them, only Windows' own.
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static")
endforeach()
