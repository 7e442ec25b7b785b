# The solver's checks on small fixture levels in a copy of the content, one case a row:
#   level number | template shipped as it | extra options | known findings | exit | what the output must say
# Level 1 (pull the one right pin) needs no thought, which only counts from level 4 on. HandSpeed (two tanks
# under a laser) loses when both pins go at once or 1.5 s apart, and wins when they are tapped a few frames
# apart a second in. TightHold (a seesaw) wins only when its first hold lasts 0.5 to 0.6 s: its known solution
# (TightHold.win) is measured, so that no search is needed.
file(REMOVE_RECURSE "${WORK}")
file(COPY "${CONTENT}/" DESTINATION "${WORK}/content")
file(WRITE "${WORK}/none.txt" "")
file(WRITE "${WORK}/thoughtless4.txt" "# the fixtures' findings\n4 thoughtless\n")
file(WRITE "${WORK}/stale.txt" "1 slack\n4 thoughtless\n")
file(WRITE "${WORK}/malformed.txt" "4 thoughtles\nfour thoughtless\n4 thoughtless\n")
set(cases
  "4|Level/Level1.json|--budget 20|none.txt|1|FAIL: the level needs no thought"
  "1|Level/Level1.json|--budget 20|none.txt|0|pins one after the other at a hand's speed: 0 of"
  "4|HandSpeed|--budget 20|none.txt|1|at a hand's speed: [1-9][0-9]* of [0-9]+ win.*FAIL: the level needs no thought"
  "4|HandSpeed|--budget 20|thoughtless4.txt|0|known finding 4 thoughtless"
  "1|Level/Level1.json|--budget 20|stale.txt|1|FAIL: the known finding '1 slack' no longer holds"
  "4|HandSpeed|--budget 20|malformed.txt|0|known finding 4 thoughtless"
  "5|TightHold|--budget 1 --seed ${FIXTURES}/TightHold.win|none.txt|1|hold 0.5s -0s \\+0.1s \\(too tight\\).*FAIL: every winning play has a wait or hold that cannot move 0.5s either way")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 level)
  list(GET fields 1 template)
  list(GET fields 2 options)
  list(GET fields 3 known)
  list(GET fields 4 want)
  list(GET fields 5 pattern)
  separate_arguments(options_args UNIX_COMMAND "${options}")
  if(template MATCHES "^Level/")
    file(COPY_FILE "${CONTENT}/${template}" "${WORK}/content/Level/Level${level}.json")
  else()
    file(COPY_FILE "${FIXTURES}/${template}.json" "${WORK}/content/Level/Level${level}.json")
  endif()
  execute_process(COMMAND "${SOLVE}" ${level} --check --content-dir "${WORK}/content" --known "${WORK}/${known}"
                          ${options_args}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\n" " " flat "${out}")
  if(NOT rc EQUAL want OR NOT flat MATCHES "${pattern}")
    message(FATAL_ERROR "level ${level} from ${template} (${options}, known ${known}): exit ${rc}, "
                        "wanted ${want} and '${pattern}':\n${out}${err}")
  endif()
  if(known STREQUAL "malformed.txt" AND NOT err MATCHES "malformed.txt:1: not .*skipped.*malformed.txt:2: not")
    message(FATAL_ERROR "the malformed known-findings lines were not reported:\n${err}")
  endif()
  # Put the shipped level back for the next case.
  if(EXISTS "${CONTENT}/Level/Level${level}.json")
    file(COPY_FILE "${CONTENT}/Level/Level${level}.json" "${WORK}/content/Level/Level${level}.json")
  endif()
endforeach()
