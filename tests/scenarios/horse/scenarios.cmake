# The horse-transport ladder (scenes/ladder_horse.json): the autopilot walks the horses with the
# joystick and drives the truck to win every level; the menus, the footsteps and a loss in the
# real scenes. (Included from tests/scenarios/CMakeLists.txt; CMAKE_CURRENT_LIST_DIR is this
# folder.)
set(horse ${CMAKE_CURRENT_LIST_DIR})

set(every_horse_level_won)
foreach(level RANGE 1 14)
  math(EXPR index "${level} + 2")
  list(APPEND every_horse_level_won "autoplay: level${level} \\(scene ${index}\\): won in")
endforeach()
haulage_scenario(horse_autoplay_all
  ARGS --headless --quiet --ladder horse --autoplay all
  EXIT 0 OUTPUT ${every_horse_level_won})

haulage_scenario(horse_truck_fifth_crash
  ARGS --headless --quiet --ladder horse --scene level1 --script ${horse}/truck_fifth_crash.script
  EXIT 0)
haulage_scenario(horse_footsteps
  ARGS --headless --quiet --ladder horse --scene level2 --script ${horse}/footsteps.script EXIT 0)
haulage_scenario(horse_last_level
  ARGS --headless --quiet --ladder horse --scene level14 --script ${horse}/last_level.script EXIT 0)
haulage_scenario(horse_menus
  ARGS --headless --quiet --ladder horse --script ${horse}/menus.script EXIT 0)
haulage_scenario(horse_back_to_car_carrier
  ARGS --headless --quiet --ladder horse --script ${horse}/car_carrier.script EXIT 0)

# The committed horse scenes are what their generator writes.
