# Instrumented builds. HAULAGE_SANITIZE: address and undefined-behaviour checks on every target,
# any report fatal (the test runs set ASAN_OPTIONS/UBSAN_OPTIONS, see scripts/test.sh).
# HAULAGE_FUZZ: the same checks plus libFuzzer coverage, and the targets in fuzz/ (clang only).
# CI builds once with HAULAGE_FUZZ and runs both the tests and the fuzz targets from there.
option(HAULAGE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(HAULAGE_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)

set(haulage_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all
  -fno-omit-frame-pointer)

if(HAULAGE_SANITIZE OR HAULAGE_FUZZ)
  # Small debug info and light optimisation: fast to build, still readable stack traces.
  add_compile_options(${haulage_sanitizers} -O1 -g1)
  add_link_options(${haulage_sanitizers})
endif()

if(HAULAGE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "HAULAGE_FUZZ needs clang (configure with CXX=clang++)")
  endif()
  # Coverage for everything; the fuzz targets alone link libFuzzer's main. Clang 14 fails to
  # assemble coroutines that carry both coverage and the indirect-call type check, so that one
  # check is left out here (the GCC sanitizer build has no such check anyway).
  add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function)
  set(HAULAGE_FUZZ_LINK -fsanitize=fuzzer)
endif()
