# One screen of the game: a fresh preferences file (-DPREFS), then the renderer's screenshot
# run and pixel checks (render/screenshot_check.cmake, same -D arguments).
file(REMOVE ${PREFS})
include(${CMAKE_CURRENT_LIST_DIR}/../render/screenshot_check.cmake)
