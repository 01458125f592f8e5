# SDL2 built for the web by scripts/web.sh (libSDL2.a and its headers in HAULAGE_WEB_PREFIX).
find_path(SDL2_INCLUDE_DIR SDL.h PATHS ${HAULAGE_WEB_PREFIX}/include/SDL2 NO_DEFAULT_PATH)
find_library(SDL2_LIBRARY NAMES SDL2 PATHS ${HAULAGE_WEB_PREFIX}/lib NO_DEFAULT_PATH)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(SDL2 REQUIRED_VARS SDL2_LIBRARY SDL2_INCLUDE_DIR)
if(SDL2_FOUND AND NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 STATIC IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${SDL2_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${SDL2_INCLUDE_DIR})
  # Our SDL2 in place of emscripten's JavaScript one; its audio wants a helper of emscripten's
  # that nothing else pulls in.
  target_link_options(SDL2::SDL2 INTERFACE -sUSE_SDL=0
    "SHELL:--js-library ${CMAKE_CURRENT_LIST_DIR}/../sdl_audio.js")
endif()
