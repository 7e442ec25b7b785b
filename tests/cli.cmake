# The command line: bad options and malformed scripts exit 2; a headless screenshot writes a PNG.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
function(expect_exit code)
  execute_process(COMMAND "${SLUICE}" ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL ${code})
    message(FATAL_ERROR "sluice ${ARGN}: exit ${rc}, expected ${code}")
  endif()
endfunction()
expect_exit(2 --headless --bogus)
expect_exit(2 --headless --frames zero)
expect_exit(2 --headless --seed)
expect_exit(2 --headless --audio-out)
expect_exit(2 --headless --audio-out "${WORK}/no-such-dir/x.wav")
expect_exit(2 --headless --size 0x960)
expect_exit(2 --headless --size 540)
expect_exit(2 --headless --size)
expect_exit(2 --headless --ads-fill 1.5)
expect_exit(2 --headless --ads-fill -0.1)
expect_exit(2 --headless --ads-latency soon)
# Only a shipped language's code, as written ("pt-BR", not "pt_BR").
expect_exit(2 --headless --lang xx)
expect_exit(2 --headless --lang pt_BR)
expect_exit(2 --headless --lang)
expect_exit(0 --headless --data-dir "${WORK}/data" --lang pt-BR --frames 2)
expect_exit(0 --headless --data-dir "${WORK}/data" --ads-fill 0.25 --ads-latency 2 --frames 5)
file(WRITE "${WORK}/focus.qa" "focus-lost now\n")
expect_exit(2 --headless --data-dir "${WORK}/data" --script "${WORK}/focus.qa")
expect_exit(2 --headless --stage -1)
expect_exit(2 --headless --stage 99999999999)
# Numbers that would wrap onto another level or status are refused.
expect_exit(2 --headless --level 4294967303)
expect_exit(2 --headless --analytics-status 4294967296)
# A stage beyond the catalogue is an error of the run, not a crash.
file(WRITE "${WORK}/stage.qa" "play-stage 999999\nwait 3\n")
expect_exit(1 --headless --data-dir "${WORK}/data" --script "${WORK}/stage.qa")
# --level N opens level N and the HUD names it.
file(WRITE "${WORK}/hud.qa" "wait 1s\nexpect ui.texts.txtLevel == \"Level 7\"\n")
expect_exit(0 --headless --data-dir "${WORK}/data" --level 7 --script "${WORK}/hud.qa")
file(WRITE "${WORK}/bad.qa" "wait 3\nexpect scene ~= Lobby\n")
expect_exit(2 --headless --data-dir "${WORK}/data" --script "${WORK}/bad.qa")
file(WRITE "${WORK}/fail.qa" "wait 3\nexpect profile.diamond == 5\n")
expect_exit(1 --headless --data-dir "${WORK}/data" --script "${WORK}/fail.qa")
expect_exit(0 --headless --data-dir "${WORK}/data" --frames 120 --screenshot "${WORK}/x.png")
file(READ "${WORK}/x.png" header LIMIT 4 HEX)
if(NOT header STREQUAL "89504e47")
  message(FATAL_ERROR "the screenshot is not a PNG")
endif()
# --size sets the surface's pixels: the PNG's header holds its width and height.
expect_exit(0 --headless --data-dir "${WORK}/data" --size 1080x2400 --frames 5 --screenshot "${WORK}/tall.png")
file(READ "${WORK}/tall.png" dimensions OFFSET 16 LIMIT 8 HEX)
if(NOT dimensions STREQUAL "0000043800000960")
  message(FATAL_ERROR "a --size 1080x2400 screenshot has header dimensions ${dimensions}")
endif()
# --version prints the project's version and exits 0 without starting the game.
execute_process(COMMAND "${SLUICE}" --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "sluice ${VERSION}\n")
  message(FATAL_ERROR "sluice --version: exit ${rc}, printed '${out}', expected 'sluice ${VERSION}'")
endif()
# ... and the settings screen names the same version.
file(WRITE "${WORK}/version.qa" "wait 2s\nclick btnClose\nwait 30\nclick btnSetting\nwait 40\n"
           "expect ui.texts.Version == \"Sluice  v${VERSION}\"\n")
expect_exit(0 --headless --data-dir "${WORK}/version-data" --script "${WORK}/version.qa")
# A list index past any list, even past what an unsigned long holds, is a failed expect, not an abort.
file(WRITE "${WORK}/index.qa" "wait 3\nexpect analytics[99999999999999999999] == 1\n"
           "expect analytics[18446744073709551616] == 1\nexpect analytics[4000000000] == 1\n")
execute_process(COMMAND "${SLUICE}" --headless --data-dir "${WORK}/data" --script "${WORK}/index.qa"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
string(REGEX MATCHALL "failed: found nothing" missing "${err}")
list(LENGTH missing missingCount)
if(NOT rc EQUAL 1 OR NOT missingCount EQUAL 3)
  message(FATAL_ERROR "out-of-range indices: exit ${rc}, ${missingCount} of 3 reported as not found\n${err}")
endif()
# Numbers past a command's range are malformed lines: exit 2 before anything runs, naming the line.
foreach(line "wait 1e300" "wait 10000001" "wait 1e300s" "wait-real 1e300s" "play-level 1e300"
             "advance-clock 1e300s" "set-clock 2263-01-01T00:00:00" "set-clock 1969-12-31T23:59:59"
             "tap 1e300 0" "movew 0 -1e300" "play-stage 1e300" "play-minigame -1" "play-stage 1.5")
  file(WRITE "${WORK}/range.qa" "wait 1\n${line}\n")
  execute_process(COMMAND "${SLUICE}" --headless --data-dir "${WORK}/data" --script "${WORK}/range.qa"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "line 2: ")
    message(FATAL_ERROR "'${line}': exit ${rc}, expected 2 and a message naming line 2\n${err}")
  endif()
endforeach()
# With no display to reach (and no video driver asked for by name), the game in a window says so on stderr
# and exits 1, pointing at --headless, instead of playing in a window nobody sees.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        "${SLUICE}" --data-dir "${WORK}/data" --frames 30
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
string(FIND "${err}" "sluice: cannot open the display: no display to open a window on" reported)
string(FIND "${err}" "--headless runs the game without a display" hint)
if(NOT rc EQUAL 1 OR reported EQUAL -1 OR hint EQUAL -1)
  message(FATAL_ERROR "no display: exit ${rc}, expected 1 and a message naming --headless\n${err}")
endif()
