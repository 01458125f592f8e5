# The ring course through the game's runner: a car driven on its race button through ten rings
# reaches the success dialog. (Included from tests/scenarios/CMakeLists.txt.)
haulage_scenario(transport_ring_course
  ARGS --headless --scene ${CMAKE_CURRENT_LIST_DIR}/ring_course.json --index 5
       --script ${CMAKE_CURRENT_LIST_DIR}/ring_course.script
  EXIT 0 TWICE)
