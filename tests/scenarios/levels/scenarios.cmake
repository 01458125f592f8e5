# The fifteen levels of the ladder (scenes/level*.json): the autopilot wins every one of them
# through the on-screen buttons, and the ways to lose work in the real scenes.
# (Included from tests/scenarios/CMakeLists.txt; CMAKE_CURRENT_LIST_DIR is this folder.)
set(levels ${CMAKE_CURRENT_LIST_DIR})

set(every_level_won)
foreach(level RANGE 1 15)
  math(EXPR index "${level} + 2")
  # The star times are chosen so that the autopilot's wins earn at least two stars.
  list(APPEND every_level_won
       "autoplay: level${level} \\(scene ${index}\\): won in [0-9]+ frames \\([0-9.]+ s\\), [0-9]+ crash(es)?, [23] stars")
endforeach()
haulage_scenario(levels_autoplay_all
  ARGS --headless --quiet --autoplay all
  EXIT 0 OUTPUT ${every_level_won})

haulage_scenario(levels_fifth_crash
  ARGS --headless --quiet --scene level3 --script ${levels}/fifth_crash.script EXIT 0)
haulage_scenario(levels_pedestrian_strike
  ARGS --headless --quiet --scene level7 --script ${levels}/pedestrian.script EXIT 0)
haulage_scenario(levels_traffic_restart
  ARGS --headless --quiet --scene level15 --script ${levels}/traffic_restart.script EXIT 0)
haulage_scenario(levels_time_up
  ARGS --headless --quiet --scene level2 --script ${levels}/time_up.script EXIT 0)

# The committed level files are what the level generator writes.

# Played over and over in one process, the levels leave nothing behind: the same objects,
# routines and sound sources are alive at the end of every round (a change fails the run).
haulage_scenario(levels_rounds_leave_nothing_behind
  ARGS --headless --quiet --ladder air --autoplay all --rounds 5
  EXIT 0 OUTPUT "autoplay: round 5: ")

# The driven car's tyres turn with its pedals.
haulage_scenario(levels_tyres_turn
  ARGS --headless --quiet --scene level6 --script ${levels}/tyres.script EXIT 0)

# P, Escape and the pad's Start pause a running level on a desktop.
haulage_scenario(levels_pause_keys
  ARGS --headless --quiet --scene level1 --script ${levels}/pause_keys.script EXIT 0)

# The pad's arrows move a focus over the pause dialog's buttons and A clicks the focused one.
haulage_scenario(levels_pad_dialog
  ARGS --headless --quiet --scene level1 --script ${levels}/pad_dialog.script EXIT 0)

# The driven car's engine and tyres sound (see the script).
haulage_scenario(levels_sounds
  ARGS --headless --quiet --scene level1 --script ${levels}/sounds.script EXIT 0)

# A win's stars, best time and cash, kept at their best over a worse second win.
haulage_scenario(levels_stars
  ARGS --headless --quiet --scene level3 --script ${levels}/stars.script EXIT 0)

# The camera button's three views.
haulage_scenario(levels_camera_views
  ARGS --headless --quiet --scene level1 --script ${levels}/camera_views.script EXIT 0)

# A lost life blinks where its icon went out.
haulage_scenario(levels_lost_life
  ARGS --headless --quiet --scene level3 --script ${levels}/lost_life.script EXIT 0)

# The camera stays under the upper deck, in sight of the car, at the deck hand-overs.
foreach(level 5 10 15)
  haulage_scenario(levels_deck_view_${level}
    ARGS --headless --quiet --scene level${level} --script ${levels}/deck_view.script EXIT 0)
endforeach()
