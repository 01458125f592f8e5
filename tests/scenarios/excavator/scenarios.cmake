# The excavator ladder (scenes/ladder_excavator.json): the autopilot digs, passes the shop and
# drives the dumper to its goal in every level; the shop's price lock; the dig hand-over; the
# menu's ways to the level list and back to the car carrier's ladder.
# (Included from tests/scenarios/CMakeLists.txt; CMAKE_CURRENT_LIST_DIR is this folder.)
set(excavator ${CMAKE_CURRENT_LIST_DIR})

haulage_scenario(excavator_autoplay_all
  ARGS --headless --quiet --ladder excavator --autoplay all
  EXIT 0 OUTPUT "autoplay: level1 \\(scene 3\\): won in"
    "autoplay: passing shop \\(scene 4\\) on the way to level3"
    "autoplay: level3 \\(scene 5\\): won in" "autoplay: level4 \\(scene 6\\): won in")

haulage_scenario(excavator_shop_price
  ARGS --headless --quiet --ladder excavator --scene shop --script ${excavator}/shop_price.script
  EXIT 0)
haulage_scenario(excavator_dig_then_drive
  ARGS --headless --quiet --ladder excavator --scene level1
    --script ${excavator}/dig_then_drive.script
  EXIT 0)

haulage_scenario(excavator_menus
  ARGS --headless --quiet --ladder excavator --script ${excavator}/menus.script EXIT 0)

# The committed excavator scenes are what their generator writes.
