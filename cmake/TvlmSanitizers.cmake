# Sanitizer builds. GCC's "undefined" group leaves out float-cast-overflow (a float converted to
# an integer it does not fit is undefined too), so it is named on its own. "fuzzer" is the clang
# build of the fuzz targets: libFuzzer's coverage instrumentation with address and undefined
# checks (clang's "undefined" includes float-cast-overflow).
if(TVLM_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
elseif(TVLM_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(TVLM_SANITIZE STREQUAL "fuzzer")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TVLM_SANITIZE=fuzzer needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The engine marks its AVX2 variants with GCC's target pragmas, which clang ignores. This build
  # finds faults and is never shipped, so all of it may use AVX2 and FMA (the fuzzing machine's).
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|amd64")
    add_compile_options(-mavx2 -mfma -Wno-unknown-pragmas)
  endif()
elseif(NOT TVLM_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TVLM_SANITIZE must be empty, 'address', 'thread' or 'fuzzer'")
endif()
if(NOT TVLM_SANITIZE STREQUAL "")
  add_compile_definitions(TVLM_SANITIZER_BUILD=1)
endif()
