# The engine picks its instruction set at run time; the baseline stays SSE2 so the module loads
# on every x86 host.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86|i[3-6]86|AMD64|amd64")
  target_compile_options(tvlm_core PRIVATE -msse2)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_compile_options(tvlm_core PRIVATE -mfpmath=sse)
  endif()
endif()
# Results must not depend on whether the compiler fuses multiply-adds (the measurement loops are
# held bit for bit to their plain reference).
target_compile_options(tvlm_core PRIVATE -ffp-contract=off)
