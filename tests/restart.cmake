# Two runs on one data directory, ${NAME}_first.qa then ${NAME}_second.qa (NAME defaults to "restart"): the
# second sees what the first left behind. Both must exit 0.
if(NOT NAME)
  set(NAME restart)
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(script first second)
  execute_process(COMMAND "${SLUICE}" --headless --data-dir "${WORK}/data" --script "${DIR}/${NAME}_${script}.qa"
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NAME}_${script}.qa exited with ${rc}")
  endif()
endforeach()
