# A headless run with --audio-out writes a valid 48 kHz 16-bit stereo WAV of exactly what its frames
# mixed (800 frames of sound a game frame), and the lobby's music is in it.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${SLUICE}" --headless --data-dir "${WORK}/data" --frames 300 --audio-out "${WORK}/x.wav"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sluice --audio-out exited with ${rc}")
endif()
file(SIZE "${WORK}/x.wav" size)
math(EXPR expected "44 + 300 * 800 * 4")
if(NOT size EQUAL expected)
  message(FATAL_ERROR "x.wav has ${size} bytes, expected ${expected}")
endif()
file(READ "${WORK}/x.wav" header LIMIT 44 HEX)
# "RIFF" ... "WAVE" "fmt " 16, PCM, 2 channels, 48000 Hz, 192000 bytes/s, 4 bytes a frame, 16 bits; data 960000.
string(SUBSTRING "${header}" 0 8 tag)
string(SUBSTRING "${header}" 16 56 format)
string(SUBSTRING "${header}" 80 8 dataSize)
if(NOT tag STREQUAL "52494646" OR NOT format STREQUAL "57415645666d7420100000000100020080bb000000ee020004001000"
   OR NOT dataSize STREQUAL "00a60e00")
  message(FATAL_ERROR "x.wav header is not 48 kHz 16-bit stereo PCM with 960000 data bytes: ${header}")
endif()
# The last two seconds hold the lobby's music.
file(READ "${WORK}/x.wav" tail OFFSET 800000 LIMIT 8000 HEX)
if(tail MATCHES "^0*$")
  message(FATAL_ERROR "x.wav is silent where the lobby's music should play")
endif()
# Music renders in the background, yet a second run records exactly the same sound.
execute_process(COMMAND "${SLUICE}" --headless --data-dir "${WORK}/again" --frames 300 --audio-out "${WORK}/again.wav"
                RESULT_VARIABLE rc)
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/x.wav" "${WORK}/again.wav" RESULT_VARIABLE differs)
if(NOT rc EQUAL 0 OR NOT differs EQUAL 0)
  message(FATAL_ERROR "a second run recorded a different x.wav (exit ${rc})")
endif()
