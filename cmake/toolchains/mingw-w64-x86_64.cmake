# 64-bit Windows (x86-64) with Debian's g++-mingw-w64-x86-64-posix.
set(TVLM_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/MingwW64Common.cmake)
