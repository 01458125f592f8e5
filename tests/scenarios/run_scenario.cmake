# Runs one scenario and checks its exit status and output.
# -DRUNNER=exe -DARGS=a@@b@@c -DEXPECT_EXIT=N -DEXPECT_OUTPUT=regex@@regex
string(REPLACE "@@" ";" ARGS "${ARGS}")
string(REPLACE "@@" ";" EXPECT_OUTPUT "${EXPECT_OUTPUT}")
execute_process(COMMAND ${RUNNER} ${ARGS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
set(all "${out}${err}")
if(NOT "${status}" STREQUAL "${EXPECT_EXIT}")
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_EXIT}\n--- output ---\n${all}")
endif()
foreach(re ${EXPECT_OUTPUT})
  if(NOT all MATCHES "${re}")
    message(FATAL_ERROR "output lacks /${re}/\n--- output ---\n${all}")
  endif()
endforeach()
if(TWICE)
  execute_process(COMMAND ${RUNNER} ${ARGS}
    RESULT_VARIABLE status2 OUTPUT_VARIABLE out2 ERROR_VARIABLE err2 TIMEOUT 600)
  if(NOT "${status2}${out2}${err2}" STREQUAL "${status}${out}${err}")
    message(FATAL_ERROR "a second run printed something else\n--- first ---\n${all}\n--- second ---\n${out2}${err2}")
  endif()
endif()
message(STATUS "exit ${status} as expected")
