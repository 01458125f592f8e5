# Shared build settings for the project's own targets.

# Warnings are errors for our code; third-party headers come in as system headers.
function(haulage_warnings target)
  # -Wrestrict, -Wstringop-overflow: GCC 12 reports false positives inside the standard
  # library once optimising.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    "$<$<CXX_COMPILER_ID:GNU>:-Wno-restrict;-Wno-stringop-overflow>")
endfunction()

# A layer of the game: every .cpp below DIR in one static library. Programs link the layers
# whole (see haulage_all), so that the self-registering component types are never dropped.
function(haulage_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  haulage_warnings(${name})
endfunction()
