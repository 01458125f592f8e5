# FreeType built for the web by scripts/web.sh (libfreetype.a and its headers in
# HAULAGE_WEB_PREFIX), in place of the host's package.
find_path(FREETYPE_INCLUDE_DIR ft2build.h PATHS ${HAULAGE_WEB_PREFIX}/include/freetype2
  NO_DEFAULT_PATH)
find_library(FREETYPE_LIBRARY NAMES freetype PATHS ${HAULAGE_WEB_PREFIX}/lib NO_DEFAULT_PATH)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Freetype REQUIRED_VARS FREETYPE_LIBRARY FREETYPE_INCLUDE_DIR)
if(FREETYPE_FOUND AND NOT TARGET Freetype::Freetype)
  set(FREETYPE_INCLUDE_DIRS ${FREETYPE_INCLUDE_DIR})
  set(FREETYPE_LIBRARIES ${FREETYPE_LIBRARY})
  add_library(Freetype::Freetype STATIC IMPORTED)
  set_target_properties(Freetype::Freetype PROPERTIES IMPORTED_LOCATION ${FREETYPE_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${FREETYPE_INCLUDE_DIR})
endif()
