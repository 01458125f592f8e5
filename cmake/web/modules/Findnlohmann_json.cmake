# nlohmann-json for the web build: the host's headers, which are the same on every platform,
# without the rest of the host's include folder.
find_path(nlohmann_json_INCLUDE_DIR nlohmann/json.hpp PATHS ${HAULAGE_WEB_PREFIX}/include
  NO_DEFAULT_PATH)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(nlohmann_json REQUIRED_VARS nlohmann_json_INCLUDE_DIR)
if(nlohmann_json_FOUND AND NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${nlohmann_json_INCLUDE_DIR})
endif()
