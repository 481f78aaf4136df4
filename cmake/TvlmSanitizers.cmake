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
elseif(NOT TVLM_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TVLM_SANITIZE must be empty, 'address', 'thread' or 'fuzzer'")
endif()
if(NOT TVLM_SANITIZE STREQUAL "")
  add_compile_definitions(TVLM_SANITIZER_BUILD=1)
  # Line tables only: every frame of a report keeps its function, file and line (inlined frames
  # too), at a third less compile time and half the disk of full debugging information.
  add_compile_options(-g1)
endif()
