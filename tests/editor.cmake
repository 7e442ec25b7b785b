# The level editor end to end: on a copy of the content, `sluice --edit 49` builds a new level with the pointer
# (tests/editor/build_level.qa), saves it and plays it; the saved file is the level, listed in the director's
# Levels and in the catalogue.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${CONTENT}/" DESTINATION "${WORK}/content")
execute_process(COMMAND "${SLUICE}" --headless --seed 1 --data-dir "${WORK}/data" --content-dir "${WORK}/content" --edit 49
                        --script "${SCRIPT}"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${rc}")
endif()
file(READ "${WORK}/content/Level/Level49.json" level)
string(JSON pins GET "${level}" children 0 children)
string(JSON pin GET "${pins}" 0 name)
string(JSON x GET "${pins}" 0 position 0)
string(JSON y GET "${pins}" 0 position 1)
if(NOT pin STREQUAL "Pin1" OR NOT x EQUAL 0.5 OR NOT y EQUAL 1.25)
  message(FATAL_ERROR "the saved level's first pin is ${pin} at ${x}, ${y}; expected Pin1 at 0.5, 1.25")
endif()
file(READ "${WORK}/content/scenes/Start.json" start)
if(NOT start MATCHES "49[ \n]*\\]")
  message(FATAL_ERROR "the director's Levels do not end with the new level 49")
endif()
