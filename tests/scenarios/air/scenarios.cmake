# The flight missions' ladder (scenes/ladder_air.json): the autopilot flies both planes to their
# goals and drives the truck to its depot; the ways to lose a flight work in the real scenes.
# (Included from tests/scenarios/CMakeLists.txt; CMAKE_CURRENT_LIST_DIR is this folder.)
set(air ${CMAKE_CURRENT_LIST_DIR})

haulage_scenario(air_autoplay_all
  ARGS --headless --quiet --ladder air --autoplay all
  EXIT 0 OUTPUT "autoplay: level1 \\(scene 3\\): won in" "autoplay: level2 \\(scene 4\\): won in"
    "autoplay: level3 \\(scene 5\\): won in")

haulage_scenario(air_plane_explodes
  ARGS --headless --quiet --ladder air --scene level1 --script ${air}/plane_explodes.script EXIT 0)
haulage_scenario(air_plane_destroyed
  ARGS --headless --quiet --ladder air --scene level2 --script ${air}/plane_destroyed.script EXIT 0)
haulage_scenario(air_sensor_hit
  ARGS --headless --quiet --ladder air --scene level1 --script ${air}/sensor_hit.script EXIT 0)
haulage_scenario(air_menus
  ARGS --headless --quiet --ladder air --script ${air}/menus.script EXIT 0)
haulage_scenario(air_back_to_cars
  ARGS --headless --quiet --ladder air --script ${air}/back_to_cars.script EXIT 0)

# The committed scene files are what the generator writes.

# The plane's engine sounds through the flight.
haulage_scenario(air_engine
  ARGS --headless --quiet --ladder air --scene level1 --script ${air}/engine.script EXIT 0)
