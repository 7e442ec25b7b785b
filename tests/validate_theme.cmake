# The validator's theme rule: a level's own `theme` must name a theme; one that does is no fault.
file(REMOVE_RECURSE "${WORK}")
file(COPY "${CONTENT}/" DESTINATION "${WORK}/content")
file(READ "${CONTENT}/Level/Level1.json" level)
foreach(pair "LevelThemed|\"Snow\"" "LevelNoSuchTheme|\"Nowhere\"" "LevelThemeNumber|3" "LevelThemePath|\"../Level/Level1\"")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 theme)
  string(REGEX REPLACE "^{" "{\"theme\": ${theme}," themed "${level}")
  file(WRITE "${WORK}/content/Level/${name}.json" "${themed}")
endforeach()
execute_process(COMMAND "${VALIDATE}" --content-dir "${WORK}/content" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the validator exited with ${rc} on levels naming no theme:\n${out}")
endif()
foreach(fault
    "LevelNoSuchTheme.json: -: the theme 'Nowhere' does not exist"
    "LevelThemeNumber.json: -: the theme field is not a theme's name"
    "LevelThemePath.json: -: the theme '../Level/Level1' does not exist"
    " level templates, 3 faults")
  string(FIND "${out}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the validator did not report '${fault}':\n${out}")
  endif()
endforeach()
string(FIND "${out}" "LevelThemed.json" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the validator faulted a level that names a theme:\n${out}")
endif()
