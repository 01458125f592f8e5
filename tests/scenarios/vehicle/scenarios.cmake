# The vehicle package through the game's runner: a car on its five buttons drives and turns.
# (Included from tests/scenarios/CMakeLists.txt; CMAKE_CURRENT_LIST_DIR is this folder.)
haulage_scenario(vehicle_drive
  ARGS --headless --scene ${CMAKE_CURRENT_LIST_DIR}/vehicle_scene.json
       --script ${CMAKE_CURRENT_LIST_DIR}/drive.script
  EXIT 0 TWICE)
