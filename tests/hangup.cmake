# A hang-up (the terminal closed) ends the run in order: the first run is sent SIGHUP in the middle of a long
# script, after it has played two seconds, and the second run on the same data finds the play time it stored
# when it quit.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/long.qa" "wait 2s\ndump ready.json\nwait 100000s\n")
execute_process(
  COMMAND sh -c [[
    "$1" --headless --data-dir data --script long.qa & pid=$!
    while [ ! -e ready.json ]; do
      kill -0 "$pid" 2>/dev/null || exit 3
      sleep 0.05
    done
    kill -HUP "$pid"
    wait "$pid"
  ]] sh "${SLUICE}"
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run sent SIGHUP exited with ${rc}")
endif()
execute_process(COMMAND "${SLUICE}" --headless --data-dir data --script "${DIR}/quit_second.qa"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "after SIGHUP the play time was not stored (exit ${rc})")
endif()
