# The game in a window with a sound device, on SDL's offscreen video and disk audio drivers (no display or
# sound card needed): the ads worker, the analytics check and the clip bank's renders run free beside the
# game and the device's thread, as on a player's desktop, and the run still ends in order. --audio-out records
# what the device pulled, with its header completed. Skipped where SDL can open no such window or device.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen
                        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
                        "${SLUICE}" --seed 1 --data-dir "${WORK}/data" --frames 300 --audio-out "${WORK}/device.wav"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc ERROR_VARIABLE err)
message("${err}")
if(err MATCHES "cannot open the display|no sound device")
  message("skipped: SDL has no offscreen window or disk audio here")
  return()
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run in a window exited with ${rc}")
endif()
file(SIZE "${WORK}/device.wav" size)
file(READ "${WORK}/device.wav" header LIMIT 44 HEX)
string(SUBSTRING "${header}" 0 8 tag)
string(SUBSTRING "${header}" 16 56 format)
if(NOT tag STREQUAL "52494646" OR NOT format STREQUAL "57415645666d7420100000000100020080bb000000ee020004001000")
  message(FATAL_ERROR "device.wav header is not 48 kHz 16-bit stereo PCM: ${header}")
endif()
string(SUBSTRING "${header}" 80 8 dataSizeLe)
# The data size, little-endian, as a number.
set(dataSize 0)
foreach(byte 3 2 1 0)
  math(EXPR at "${byte} * 2")
  string(SUBSTRING "${dataSizeLe}" ${at} 2 hex)
  math(EXPR dataSize "${dataSize} * 256 + 0x${hex}")
endforeach()
math(EXPR expected "${size} - 44")
if(dataSize EQUAL 0 OR NOT dataSize EQUAL expected)
  message(FATAL_ERROR "device.wav holds ${expected} data bytes and its header says ${dataSize}")
endif()
