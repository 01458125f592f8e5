# No level is won by holding race alone: one row per level, each played with the same script.
# (Included from scenarios.cmake; `levels` is this folder.)
set(hold_race_levels 8 9 10 11 12 13 14 15)
foreach(level ${hold_race_levels})
  haulage_scenario(levels_hold_race_level${level}
    ARGS --headless --quiet --scene level${level} --script ${levels}/hold_race.script EXIT 0)
endforeach()

# The same script against a planted course whose ten rings lie straight ahead of the truck: there
# holding race wins, and the script's check says so. This shows the test can see such a level.
haulage_scenario(levels_hold_race_catches_a_straight_course
  ARGS --headless --quiet --scene ${PROJECT_SOURCE_DIR}/tests/fixtures/levels/straight_ring_course.json
       --index 10 --script ${levels}/hold_race.script
  EXIT 1 OUTPUT "Canvas/dialogs/success")
