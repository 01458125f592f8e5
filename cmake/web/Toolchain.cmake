# Cross build for the browser with Debian's emscripten: WebAssembly, WebGL 2, SDL2 and Bullet
# built for the web by scripts/web.sh into HAULAGE_WEB_PREFIX.
set(HAULAGE_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "emscripten's installation")
include(${HAULAGE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

set(HAULAGE_WEB_PREFIX "" CACHE PATH "SDL2, Bullet and GoogleTest built for the web")
if(HAULAGE_WEB_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${HAULAGE_WEB_PREFIX})
endif()
# Find modules of ours for SDL2 and nlohmann-json, in place of the host's packages.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/modules)

# Tests and build tools run under node; its own fetch() breaks emscripten's loader of the
# .wasm file.
find_program(HAULAGE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${HAULAGE_NODE};--no-experimental-fetch;--stack-size=4000)

# Exceptions on: a scene file that fails to parse is reported, not an abort.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1")
