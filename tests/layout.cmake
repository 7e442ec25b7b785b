# Plays each flow headless at one window shape and, wherever a flow would take a picture, expects the
# screen to break no layout rule (the snapshot's ui.layoutFaults). FLOWS is a ;-list of QA scripts.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failed)
foreach(flow IN LISTS FLOWS)
  get_filename_component(name "${flow}" NAME_WE)
  file(READ "${flow}" text)
  string(REGEX REPLACE "(^|\n)screenshot SHOT_[A-Za-z0-9_]*" "\\1expect ui.layoutFaults == []" text "${text}")
  file(WRITE "${WORK}/${name}.qa" "${text}")
  execute_process(COMMAND "${SLUICE}" --headless --seed 1 --size "${SIZE}" --data-dir "${WORK}/data-${name}"
                          --script "${WORK}/${name}.qa"
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REGEX REPLACE "(^|\n)\\[[^\n]*" "" lines "${out}\n${err}")
    message("${SIZE} ${name} exited with ${rc}:\n${lines}")
    list(APPEND failed "${name}")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "layout faults at ${SIZE} in: ${failed}")
endif()
