# Runs one QA script headless on a fresh, empty data directory (EXTRA: more options, a ;-list).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${SLUICE}" --headless --seed 1 --data-dir "${WORK}/data" --script "${SCRIPT}" ${EXTRA}
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${rc}")
endif()
