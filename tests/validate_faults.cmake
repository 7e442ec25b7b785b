# The validator on the shipped content plus faulty levels: it must exit 1 and name each fault (and nothing else).
file(REMOVE_RECURSE "${WORK}")
file(COPY "${CONTENT}/" DESTINATION "${WORK}/content")
file(COPY "${FAULTS}/LevelBadGadgets.json" "${FAULTS}/LevelBadLayout.json" "${FAULTS}/LevelBadReactions.json"
     DESTINATION "${WORK}/content/Level")
execute_process(COMMAND "${VALIDATE}" "${WORK}/content" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the validator exited with ${rc} on faulty content:\n${out}")
endif()
foreach(fault
    "FlatThrower: the thrower cannot throw: no throw at Angle 0 reaches the end point"
    "SelfThrower: the thrower cannot throw: the end point is on the start point"
    "LoneShuttle: a self-moving slide pin needs at least 2 path points"
    "LevelBadLayout: the catch area leaves"
    "LevelBadLayout/PastTheEdge: is drawn outside the narrowest picture"
    "LevelBadLayout/Pins/HalfOff: ends half off the picture when pulled"
    "BrimMark: the band around the mark reaches above the brim"
    "JumpyMark: one particle jumps the whole band around the mark"
    "BareFigure: no trigger collider to feel liquid"
    "BareFigure: needs both a dry and a wet look"
    "StiffSeesaw: a seesaw needs a dynamic body"
    "WeakPulley/Bucket: the hold does not carry the empty bucket"
    "StillFan: a fan needs reach, width and strength above 0"
    "StillFan: no trigger collider over the fan's stream"
    "LevelBadReactions/SelfMix: a mix needs two different liquids other than the one it makes"
    "LevelBadReactions/StrayMix: a mix must sit on the source of the liquid it makes"
    "LevelBadReactions/LonelyGreenCup: no source or mix gives the liquid this container wants"
    "LevelBadGadgets/BrimMark: no source or mix gives the liquid this container wants"
    "LevelBadGadgets/JumpyMark: no source or mix gives the liquid this container wants"
    " level templates, 19 faults")
  string(FIND "${out}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the validator did not report '${fault}':\n${out}")
  endif()
endforeach()
string(FIND "${out}" "WhollyOut" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the validator faulted a pin that leaves the picture whole:\n${out}")
endif()

# A catalogue out of its layout, with a stage whose level does not exist, and a campaign order that names
# levels twice or wrongly (the director's Levels then no longer follow it).
file(REMOVE_RECURSE "${WORK}/content/Level/LevelBadGadgets.json" "${WORK}/content/Level/LevelBadLayout.json"
     "${WORK}/content/Level/LevelBadReactions.json")
file(READ "${WORK}/content/Data/DataShop.json" shop)
string(REGEX REPLACE "\"listDataStage\": \\[" "\"listDataStage\": [{\"stageType\": 0, \"indexLevelToLoad\": 9999}, " shop "${shop}")
file(WRITE "${WORK}/content/Data/DataShop.json" "${shop}")
file(WRITE "${WORK}/content/Data/Campaign.json" "{\"order\": [2, 1, 1, 9999, \"x\"]}")
execute_process(COMMAND "${VALIDATE}" "${WORK}/content" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the validator exited with ${rc} on a faulty catalogue:\n${out}")
endif()
foreach(fault
    "stage 1 loads pin-pulling level index 9999, which Levels does not have"
    "stage 2 is not where the layout puts it"
    "Data/Campaign order[2] lists Level/Level1 again; skipped"
    "Data/Campaign order[3] names Level/Level9999, which does not exist; skipped"
    "Data/Campaign order[4] is not a level number; skipped"
    "the director's Levels do not follow the campaign's order")
  string(FIND "${out}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the validator did not report '${fault}':\n${out}")
  endif()
endforeach()

# Mini-game templates that are missing or are not what their field needs: each is named (the game could only
# log that it "could not be made" while playing).
# COPY_FILE always copies: file(COPY) skips a file whose time stamp matches, as a fresh checkout's often do.
file(COPY_FILE "${CONTENT}/Data/DataShop.json" "${WORK}/content/Data/DataShop.json")
file(COPY_FILE "${CONTENT}/Data/Campaign.json" "${WORK}/content/Data/Campaign.json")
# The shipped levels list, so that however many mini-game stages the catalogue holds, only the templates fault.
file(READ "${FAULTS}/MiniGameResource.json" faulty)
file(READ "${CONTENT}/Data/MiniGameResource.json" shipped)
string(JSON levels GET "${shipped}" listLevels)
string(JSON faulty SET "${faulty}" listLevels "${levels}")
file(WRITE "${WORK}/content/Data/MiniGameResource.json" "${faulty}")
execute_process(COMMAND "${VALIDATE}" "${WORK}/content" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the validator exited with ${rc} on missing mini-game templates:\n${out}")
endif()
foreach(fault
    "MiniGameResource.json: -: prefabBallObstacle[2]: the template 'MiniGame/Ball_9' does not exist"
    "MiniGameResource.json: -: prefabBallObstacle[3]: the template 'MiniGame/Shadow' carries no BallObstacle"
    "MiniGameResource.json: -: prefabFX names 12 templates, one per effect (13) is expected"
    "MiniGameResource.json: -: prefabFX[4]: the template 'MiniGame/Fx/fx_gone' does not exist"
    "MiniGameResource.json: -: shadowObject: the template 'MiniGame/NoShadow' does not exist"
    " level templates, 5 faults")
  string(FIND "${out}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the validator did not report '${fault}':\n${out}")
  endif()
endforeach()

# A level file whose number does not fit a level number is a fault, not an abort.
file(COPY_FILE "${CONTENT}/Data/MiniGameResource.json" "${WORK}/content/Data/MiniGameResource.json")
file(COPY_FILE "${CONTENT}/Level/Level1.json" "${WORK}/content/Level/Level99999999999.json")
execute_process(COMMAND "${VALIDATE}" "${WORK}/content" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}" "Level/Level99999999999 has a number too large for a level" at)
if(NOT rc EQUAL 1 OR at EQUAL -1)
  message(FATAL_ERROR "a level numbered past any int: exit ${rc}\n${out}${err}")
endif()
