# The validator on content holding one faulty level: it must exit 1 and name each fault (and nothing else).
file(REMOVE_RECURSE "${WORK}")
file(COPY "${CONTENT}/" DESTINATION "${WORK}/content" PATTERN "Level" EXCLUDE)
file(COPY "${FAULTS}/LevelBadGadgets.json" DESTINATION "${WORK}/content/Level")
execute_process(COMMAND "${VALIDATE}" "${WORK}/content" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the validator exited with ${rc} on faulty content:\n${out}")
endif()
foreach(fault
    "FlatThrower: the thrower cannot throw: no throw at Angle 0 reaches the end point"
    "SelfThrower: the thrower cannot throw: the end point is on the start point"
    "LoneShuttle: a self-moving slide pin needs at least 2 path points"
    "1 level templates, 3 faults")
  string(FIND "${out}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the validator did not report '${fault}':\n${out}")
  endif()
endforeach()
