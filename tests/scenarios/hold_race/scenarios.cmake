# No level is won by holding race alone: from the start button to the end of its countdown the
# race button is held and nothing else, and the level ends without the success dialog. Every
# course turns, weaves or is blocked early enough that the player has to steer.
# (Included from tests/scenarios/CMakeLists.txt.)
#
# One row a level: the level, its countdown in seconds, and the dialog that ends the run (timesup
# when the vehicle is stuck or off course until the time runs out, failed after its fifth crash).
set(hold_race_rows
  "1 200 timesup"
  "2 200 timesup"
  "3 300 timesup"
  "4 200 timesup"
  "5 200 failed"
  "6 200 failed"
  "7 200 timesup"
  "8 300 timesup"
  "9 200 timesup"
  "10 200 timesup"
  "11 200 timesup"
  "12 200 timesup"
  "13 300 timesup"
  "14 200 timesup"
  "15 200 timesup"
)

foreach(row ${hold_race_rows})
  separate_arguments(row)
  list(GET row 0 level)
  list(GET row 1 seconds)
  list(GET row 2 ending)
  # Start tapped at frame 10, race (1205, 105) held from frame 20; two seconds' grace after the
  # countdown for the time-up dialog.
  math(EXPR last "10 + (${seconds} + 2) * 60")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/hold_race_level${level}.script)
  file(WRITE ${script}
    "# Generated from tests/scenarios/hold_race/scenarios.cmake: level ${level}, race held alone.\n"
    "10 tap 640 150\n"
    "20 touch 1 began 1205 105\n"
    "${last} expect active Canvas/dialogs/success false\n"
    "${last} expect active Canvas/dialogs/${ending} true\n")
  haulage_scenario(levels_hold_race_${level}
    ARGS --headless --quiet --scene level${level} --script ${script} EXIT 0)
endforeach()

# The same check against a planted ring course whose ten rings lie straight ahead of the truck:
# there holding race wins, and the check says so. The rows above can see such a level.
set(script ${CMAKE_CURRENT_BINARY_DIR}/hold_race_straight_course.script)
math(EXPR last "10 + (300 + 2) * 60")
file(WRITE ${script}
  "# Generated from tests/scenarios/hold_race/scenarios.cmake: a straight course, race held alone.\n"
  "10 tap 640 150\n"
  "20 touch 1 began 1205 105\n"
  "${last} expect active Canvas/dialogs/success false\n")
haulage_scenario(levels_hold_race_catches_a_straight_course
  ARGS --headless --quiet --scene ${PROJECT_SOURCE_DIR}/tests/fixtures/levels/straight_ring_course.json
       --index 10 --script ${script}
  EXIT 1 OUTPUT "expected false, found true")
