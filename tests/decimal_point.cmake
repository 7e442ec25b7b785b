# Gem counts use the decimal point of the player's locale: a German locale, compiled into the work folder,
# shows 123 456 gems as "123,5k". Skipped where the C library's locale sources are not installed.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/locale")
execute_process(COMMAND localedef -i de_DE -f UTF-8 "${WORK}/locale/de_DE.UTF-8" RESULT_VARIABLE rc
                OUTPUT_QUIET ERROR_QUIET)
if(NOT EXISTS "${WORK}/locale/de_DE.UTF-8")
  message("skipped: localedef could not build de_DE.UTF-8 (${rc})")
  return()
endif()
file(WRITE "${WORK}/gems.qa" "wait 3\nadd-gems 123456\nwait 2\nexpect ui.texts.Value == \"123,5k\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "LOCPATH=${WORK}/locale" LC_ALL=de_DE.UTF-8
                        "${SLUICE}" --headless --data-dir "${WORK}/data" --script "${WORK}/gems.qa"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the gem count under de_DE.UTF-8: exit ${rc}")
endif()
