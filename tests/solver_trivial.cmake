# The solver's check on a level that needs no thought: level 1 (pull the one right pin) shipped as level 4
# must fail the check, and the same check on level 1's own number, where the rule does not apply, must pass.
file(REMOVE_RECURSE "${WORK}")
file(COPY "${CONTENT}/" DESTINATION "${WORK}/content")
file(COPY_FILE "${CONTENT}/Level/Level1.json" "${WORK}/content/Level/Level4.json")
execute_process(COMMAND "${SOLVE}" 4 --check --budget 20 --content-dir "${WORK}/content"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT out MATCHES "FAIL: the level needs no thought")
  message(FATAL_ERROR "the solver passed a thoughtless level 4 (exit ${rc}):\n${out}${err}")
endif()
execute_process(COMMAND "${SOLVE}" 1 --check --budget 20 --content-dir "${WORK}/content"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the solver failed level 1 (exit ${rc}):\n${out}${err}")
endif()
