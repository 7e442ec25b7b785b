# Two runs on one data directory, ${NAME}_first.qa then ${NAME}_second.qa (NAME defaults to "restart"): the
# second sees what the first left behind. Both must exit 0. With LOCALE, both run under LANG=LOCALE alone.
if(NOT NAME)
  set(NAME restart)
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(environment)
if(LOCALE)
  set(environment ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_MESSAGES "LANG=${LOCALE}")
endif()
foreach(script first second)
  execute_process(COMMAND ${environment} "${SLUICE}" --headless --data-dir "${WORK}/data" --script "${DIR}/${NAME}_${script}.qa"
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NAME}_${script}.qa exited with ${rc}")
  endif()
endforeach()
