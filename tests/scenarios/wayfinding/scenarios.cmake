# What shows the player where to go: the progress line on the HUD and the first level's button
# hints. (Included from tests/scenarios/CMakeLists.txt.)
set(wayfinding ${CMAKE_CURRENT_LIST_DIR})
haulage_scenario(wayfinding_ring_progress
  ARGS --headless --quiet --scene level1 --script ${wayfinding}/progress.script EXIT 0)
haulage_scenario(wayfinding_goal_distance
  ARGS --headless --quiet --scene level5 --script ${wayfinding}/distance.script EXIT 0)
haulage_scenario(wayfinding_level1_hints
  ARGS --headless --quiet --scene level1 --script ${wayfinding}/hints.script EXIT 0)
