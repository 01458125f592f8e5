# Shared build settings for the project's own targets.

# ccache, when installed, launches the compiler (unless the configure names a launcher): a
# build of sources compiled before takes the objects from the cache. Without it the build is
# the same, only slower.
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(HAULAGE_CCACHE ccache)
  if(HAULAGE_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${HAULAGE_CCACHE})
  endif()
endif()

# Warnings are errors for our code; third-party headers come in as system headers.
function(haulage_warnings target)
  # -Wrestrict, -Wstringop-overflow: GCC 12 reports false positives inside the standard
  # library once optimising.
  # -Wsubobject-linkage: in a unity build every source but the first reads as a header to GCC,
  # so a class holding a type of its file's anonymous namespace would be reported.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    "$<$<CXX_COMPILER_ID:GNU>:-Wno-restrict;-Wno-stringop-overflow>"
    "$<$<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>>:-Wno-subobject-linkage>")
endfunction()

# A layer of the game: every .cpp below DIR in one static library. Programs link the layers
# whole (see haulage_all), so that the self-registering component types are never dropped.
function(haulage_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  haulage_warnings(${name})
  haulage_precompiled(${name})
endfunction()

# Headers of other projects that nearly every file of ours includes: compiled once per target
# instead of once per file (the JSON header alone takes longer than most of our files). Only
# headers that never change with our code, so that an edit rebuilds no more than before.
# Clang builds only: GCC 12 reports its flow warnings (array bounds, string over-reads) inside
# precompiled standard headers as if they were in our code.
set(haulage_std_headers <functional> <map> <memory> <string> <vector>)
set(haulage_common_headers <nlohmann/json.hpp> ${haulage_std_headers})
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(haulage_pch_default ON)
else()
  set(haulage_pch_default OFF)
endif()
option(HAULAGE_PRECOMPILED_HEADERS "Precompile the common third-party headers"
  ${haulage_pch_default})

# The test programs' own precompiled headers (GoogleTest's) pay with either compiler.
option(HAULAGE_TEST_PRECOMPILED_HEADERS "Precompile the test programs' common headers" ON)

# haulage_precompiled(target [TEST] [REUSE_FROM other] [HEADERS extra...]); TEST: a test
# program's, governed by HAULAGE_TEST_PRECOMPILED_HEADERS instead, without the JSON header
# (most tests do not include it).
function(haulage_precompiled target)
  cmake_parse_arguments(arg "TEST" "REUSE_FROM" "HEADERS" ${ARGN})
  set(headers ${haulage_common_headers})
  if(arg_TEST)
    set(headers ${haulage_std_headers})
    if(NOT HAULAGE_TEST_PRECOMPILED_HEADERS)
      return()
    endif()
  elseif(NOT HAULAGE_PRECOMPILED_HEADERS)
    return()
  endif()
  # Without its build time stamp a precompiled header can be taken from ccache's cache.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  if(arg_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${arg_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${headers} ${arg_HEADERS})
  endif()
endfunction()
