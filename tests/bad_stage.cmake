# A stage whose level index names no level (the largest int, whose successor overflows): the game refuses to
# open it, with a log line, from the lobby's play button and from --stage, and the player's progress stays.
file(REMOVE_RECURSE "${WORK}")
file(COPY "${CONTENT}/" DESTINATION "${WORK}/content")
file(READ "${WORK}/content/Data/DataShop.json" shop)
string(REGEX REPLACE "\"listDataStage\": \\[" "\"listDataStage\": [{\"stageType\": 0, \"indexLevelToLoad\": 2147483647}, "
       shop "${shop}")
file(WRITE "${WORK}/content/Data/DataShop.json" "${shop}")
set(game "${SLUICE}" --headless --content-dir "${WORK}/content" --data-dir "${WORK}/data")

file(WRITE "${WORK}/play.qa" "wait 30\nclick btnPlay\nwait 3s\nexpect scene == Lobby\nexpect profile.lastLevelReached == 0\n")
execute_process(COMMAND ${game} --script "${WORK}/play.qa" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
string(FIND "${err}" "director: stage 0 names level index 2147483647, which Levels does not have" at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "the lobby's play button on a stage with no level: exit ${rc}\n${err}")
endif()

file(WRITE "${WORK}/stay.qa" "wait 3\nexpect scene == Lobby\nexpect profile.currentLevel == 0\n")
execute_process(COMMAND ${game} --stage 0 --script "${WORK}/stay.qa" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
string(FIND "${err}" "stage 0 names level index 2147483647, which the director's Levels does not have" at)
string(FIND "${err}" "failed" failed)
if(NOT rc EQUAL 1 OR at EQUAL -1 OR NOT failed EQUAL -1)
  message(FATAL_ERROR "--stage on a stage with no level: exit ${rc}, expected 1 and the refusal alone\n${err}")
endif()
