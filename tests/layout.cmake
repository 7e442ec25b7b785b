# Plays each flow headless at one window shape in each language and, wherever a flow would take a picture,
# expects the screen to break no layout rule (the snapshot's ui.layoutFaults: every text fits its box, too).
# FLOWS is a ;-list of QA scripts, LANGS one of language codes, EXTRA more options for every run.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failed)
foreach(flow IN LISTS FLOWS)
  get_filename_component(name "${flow}" NAME_WE)
  file(READ "${flow}" text)
  string(REGEX REPLACE "(^|\n)screenshot SHOT_[A-Za-z0-9_]*" "\\1expect ui.layoutFaults == []" text "${text}")
  file(WRITE "${WORK}/${name}.qa" "${text}")
  foreach(lang IN LISTS LANGS)
    execute_process(COMMAND "${SLUICE}" --headless --seed 1 --size "${SIZE}" --lang "${lang}" ${EXTRA}
                            --data-dir "${WORK}/data-${name}-${lang}" --script "${WORK}/${name}.qa"
                    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      string(REGEX REPLACE "(^|\n)\\[[^\n]*" "" lines "${out}\n${err}")
      message("${SIZE} ${lang} ${name} exited with ${rc}:\n${lines}")
      list(APPEND failed "${name} (${lang})")
    endif()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "layout faults at ${SIZE} in: ${failed}")
endif()
