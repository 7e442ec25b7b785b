# The level generator on a local Dask cluster of two workers: it writes two proven levels, and each one, put
# in a copy of the content in place of a shipped level, passes the validator and replays its .win to a win
# and its .lose to a loss.
file(REMOVE_RECURSE "${WORK}")

# A seed composes the same candidates in every process, whatever its string hash seed (a set or dict of strings
# would follow it): interpreters under four hash seeds compose the first hundred candidates of a seed alike.
get_filename_component(tools "${GENERATE}" DIRECTORY)
set(compose "import json, random, sys; sys.dont_write_bytecode = True; sys.path.insert(0, sys.argv[1]); \
from generator import layout; rng = random.Random(7); \
print(json.dumps([layout.compose(rng, 'Level1') for _ in range(100)], sort_keys=True))")
foreach(hash 1 2 3 4)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PYTHONHASHSEED=${hash} /usr/bin/python3 -c "${compose}" "${tools}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE composed ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "composing candidates failed (exit ${rc}):\n${err}")
  endif()
  if(hash EQUAL 1)
    set(first "${composed}")
  elseif(NOT composed STREQUAL first)
    message(FATAL_ERROR "one seed composed other candidates under string hash seed ${hash} than under 1")
  endif()
endforeach()

execute_process(COMMAND "${GENERATE}" --count 2 --out "${WORK}/out" --seed 3 --workers 2 --build-dir "${BUILD}"
                        --content-dir "${CONTENT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generate_levels failed (exit ${rc}):\n${out}${err}")
endif()
file(COPY "${CONTENT}/" DESTINATION "${WORK}/content")
foreach(k 1 2)
  if(NOT EXISTS "${WORK}/out/Level${k}.json" OR NOT EXISTS "${WORK}/out/Level${k}.win"
     OR NOT EXISTS "${WORK}/out/Level${k}.lose")
    message(FATAL_ERROR "generate_levels did not write level ${k}:\n${out}")
  endif()
  file(COPY_FILE "${WORK}/out/Level${k}.json" "${WORK}/content/Level/Level${k}.json")
endforeach()
execute_process(COMMAND "${VALIDATE}" --content-dir "${WORK}/content" RESULT_VARIABLE rc OUTPUT_VARIABLE vout
                ERROR_VARIABLE verr)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a generated level does not validate:\n${vout}${verr}")
endif()
foreach(k 1 2)
  foreach(play win lose)
    file(REMOVE_RECURSE "${WORK}/data")
    execute_process(COMMAND "${SLUICE}" --headless --content-dir "${WORK}/content" --data-dir "${WORK}/data"
                            --script "${WORK}/out/Level${k}.${play}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE pout ERROR_VARIABLE perr)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "generated level ${k}'s .${play} does not replay (exit ${rc}):\n${pout}${perr}")
    endif()
  endforeach()
endforeach()
