# Code generation shared by every target that compiles the engine's sources. The engine picks its
# instruction set at run time; the baseline stays SSE2 so the module loads on every x86 host.
# Results must not depend on whether the compiler fuses multiply-adds (the measurement loops are
# held bit for bit to their plain reference).
function(tvlm_engine_codegen target)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86|i[3-6]86|AMD64|amd64")
    target_compile_options(${target} PRIVATE -msse2)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      target_compile_options(${target} PRIVATE -mfpmath=sse)
    endif()
  endif()
  target_compile_options(${target} PRIVATE -ffp-contract=off)
endfunction()
