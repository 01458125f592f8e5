# The web build has no pkg-config for its libraries: pkg_check_modules finds the ones that
# scripts/web.sh builds into HAULAGE_WEB_PREFIX by name, with the same results (PREFIX_FOUND and
# the IMPORTED_TARGET PkgConfig::PREFIX) as CMake's own module gives on the desktop.
set(PKG_CONFIG_FOUND TRUE)
set(PkgConfig_FOUND TRUE)

# The archives of each module, the ones it needs after it.
set(HAULAGE_WEB_PKG_vorbisfile vorbisfile vorbis ogg)

function(pkg_check_modules prefix)
  cmake_parse_arguments(arg "REQUIRED;QUIET;IMPORTED_TARGET;GLOBAL" "" "" ${ARGN})
  set(found TRUE)
  set(libraries)
  foreach(module IN LISTS arg_UNPARSED_ARGUMENTS)
    if(NOT DEFINED HAULAGE_WEB_PKG_${module})
      set(found FALSE)
      if(NOT arg_QUIET)
        message(STATUS "pkg_check_modules: ${module} is not built for the web")
      endif()
      continue()
    endif()
    foreach(name IN LISTS HAULAGE_WEB_PKG_${module})
      find_library(HAULAGE_WEB_LIB_${name} ${name} PATHS ${HAULAGE_WEB_PREFIX}/lib
        NO_DEFAULT_PATH)
      if(NOT HAULAGE_WEB_LIB_${name})
        set(found FALSE)
      endif()
      list(APPEND libraries ${HAULAGE_WEB_LIB_${name}})
    endforeach()
  endforeach()
  if(NOT found)
    if(arg_REQUIRED)
      message(FATAL_ERROR "pkg_check_modules: ${arg_UNPARSED_ARGUMENTS} not found in "
        "${HAULAGE_WEB_PREFIX}/lib (scripts/web.sh builds them)")
    endif()
    set(${prefix}_FOUND FALSE PARENT_SCOPE)
    return()
  endif()
  set(${prefix}_FOUND TRUE PARENT_SCOPE)
  set(${prefix}_LIBRARIES ${libraries} PARENT_SCOPE)
  set(${prefix}_INCLUDE_DIRS ${HAULAGE_WEB_PREFIX}/include PARENT_SCOPE)
  if(arg_IMPORTED_TARGET AND NOT TARGET PkgConfig::${prefix})
    add_library(PkgConfig::${prefix} INTERFACE IMPORTED GLOBAL)
    set_target_properties(PkgConfig::${prefix} PROPERTIES
      INTERFACE_LINK_LIBRARIES "${libraries}"
      INTERFACE_INCLUDE_DIRECTORIES ${HAULAGE_WEB_PREFIX}/include)
  endif()
endfunction()
