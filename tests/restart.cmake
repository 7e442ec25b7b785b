# Two runs on one data directory: the second keeps the first's values and repeats no first-run step.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(script first second)
  execute_process(COMMAND "${SLUICE}" --headless --data-dir "${WORK}/data" --script "${DIR}/restart_${script}.qa"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "restart_${script}.qa exited with ${rc}")
  endif()
endforeach()
