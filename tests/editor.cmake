# The level editor end to end: on a copy of the content, `sluice --edit 999` builds a new level with the pointer
# (tests/editor/build_level.qa), saves it and plays it; the saved file is the level, listed in the director's
# Levels and in the catalogue.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${CONTENT}/" DESTINATION "${WORK}/content")
execute_process(COMMAND "${SLUICE}" --headless --seed 1 --data-dir "${WORK}/data" --content-dir "${WORK}/content" --edit 999
                        --script "${SCRIPT}"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${rc}")
endif()
file(READ "${WORK}/content/Level/Level999.json" level)
string(JSON pins GET "${level}" children 0 children)
string(JSON pin GET "${pins}" 0 name)
string(JSON x GET "${pins}" 0 position 0)
string(JSON y GET "${pins}" 0 position 1)
if(NOT pin STREQUAL "Pin1" OR NOT x EQUAL 0.5 OR NOT y EQUAL 1.25)
  message(FATAL_ERROR "the saved level's first pin is ${pin} at ${x}, ${y}; expected Pin1 at 0.5, 1.25")
endif()
file(READ "${WORK}/content/scenes/Start.json" start)
if(NOT start MATCHES "999[ \n]*\\]")
  message(FATAL_ERROR "the director's Levels do not end with the new level 999")
endif()

# A level file that is not a level opens as an empty level with the reason among the findings; the file stays
# as it is when the editor is left unsaved for the lobby.
file(WRITE "${WORK}/content/Level/Level50.json" "{ not json")
file(WRITE "${WORK}/broken.qa" "wait 30\nexpect editor.level == 50\nexpect editor.elements == 0\nexpect editor.findings[0].element == null\nexpect editor.findings[0].message == \"Level50.json is not a JSON object: editing an empty level, saving replaces the file\"\nclick btnEditorBack\nwait 90\nexpect scene == Lobby\nexpect editor == null\n")
execute_process(COMMAND "${SLUICE}" --headless --seed 1 --data-dir "${WORK}/data" --content-dir "${WORK}/content" --edit 50
                        --script "${WORK}/broken.qa"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc)
file(READ "${WORK}/content/Level/Level50.json" broken)
if(NOT rc EQUAL 0 OR NOT broken STREQUAL "{ not json")
  message(FATAL_ERROR "the editor on a broken level file exited with ${rc}, the file now holds: ${broken}")
endif()
