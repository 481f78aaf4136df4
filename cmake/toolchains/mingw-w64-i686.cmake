# 32-bit Windows (i686) with Debian's g++-mingw-w64-i686-posix.
set(TVLM_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/MingwW64Common.cmake)

# The 32-bit C runtime's malloc aligns to 8 bytes only: tell the compiler so, and every type aligned
# to more than that is allocated through the aligned operator new.
# Hosts built with other compilers call in with the stack aligned to 4 bytes only: functions that
# need more realign it themselves.
# SSE2 arithmetic everywhere, no x87: the engine's results are held bit for bit to references the
# tests compute, and x87's wider registers would round differently. Every host that runs this has
# SSE2 (x86 processors since 2003).
set(CMAKE_C_FLAGS_INIT "-mincoming-stack-boundary=2 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-faligned-new=8 -mincoming-stack-boundary=2 -msse2 -mfpmath=sse")
