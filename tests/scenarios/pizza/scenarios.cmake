# The pizza-delivery ladder (scenes/ladder_pizza.json, scenes/pizza/): the autopilot wins every
# level on foot and by car, and the ways to lose work in the real scenes.
# (Included from tests/scenarios/CMakeLists.txt; CMAKE_CURRENT_LIST_DIR is this folder.)
set(pizza ${CMAKE_CURRENT_LIST_DIR})

set(every_pizza_level_won)
foreach(level RANGE 1 9)
  math(EXPR index "${level} + 2")
  list(APPEND every_pizza_level_won "autoplay: level${level} \\(scene ${index}\\): won in")
endforeach()
haulage_scenario(pizza_autoplay_all TWICE
  ARGS --headless --quiet --ladder pizza --autoplay all
  EXIT 0 OUTPUT ${every_pizza_level_won})

haulage_scenario(pizza_fifth_crash
  ARGS --headless --quiet --ladder pizza --scene level1 --script ${pizza}/fifth_crash.script EXIT 0)
haulage_scenario(pizza_menus
  ARGS --headless --quiet --ladder pizza --script ${pizza}/menus.script EXIT 0)
haulage_scenario(pizza_hint
  ARGS --headless --quiet --ladder pizza --scene level1 --script ${pizza}/hint.script EXIT 0)
haulage_scenario(pizza_camera_switch
  ARGS --headless --quiet --ladder pizza --scene level1 --script ${pizza}/camera_switch.script
  EXIT 0)
haulage_scenario(pizza_door_box_left
  ARGS --headless --quiet --ladder pizza --scene level8 --script ${pizza}/door_endings.script
  EXIT 0)
haulage_scenario(pizza_door_pizza_boy
  ARGS --headless --quiet --ladder pizza --scene level9 --script ${pizza}/door_pizza_boy.script
  EXIT 0)
haulage_scenario(pizza_counter
  ARGS --headless --quiet --ladder pizza --scene level5 --script ${pizza}/counter.script EXIT 0)
haulage_scenario(pizza_cash_fail
  ARGS --headless --quiet --ladder pizza --scene level6 --script ${pizza}/cash_fail.script EXIT 0)
haulage_scenario(pizza_cash_reward
  ARGS --headless --quiet --ladder pizza --scene level6 --script ${pizza}/cash_reward.script EXIT 0)

# The committed scene files are what their generator writes.

# A pizza win's stars go under the pizza ladder's keys, with no cash by stars.
haulage_scenario(pizza_stars
  ARGS --headless --quiet --ladder pizza --scene level1 --script ${pizza}/stars.script EXIT 0)
