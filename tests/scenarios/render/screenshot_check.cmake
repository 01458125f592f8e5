# Runs the game in a window on SDL's offscreen driver to take a screenshot, then checks its
# pixels. -DRUNNER -DARGS (joined by "@@") -DPNG -DCHECKER -DCHECKS (joined by "@@").
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
string(REPLACE "@@" ";" args "${ARGS}")
string(REPLACE "@@" ";" checks "${CHECKS}")
file(REMOVE ${PNG})
execute_process(COMMAND ${RUNNER} ${args} --screenshot ${PNG}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS ${PNG})
  message(FATAL_ERROR "the game did not save ${PNG} (exit ${status}):\n${out}${err}")
endif()
execute_process(COMMAND ${CHECKER} ${PNG} ${checks}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pixel checks failed (exit ${status})")
endif()
