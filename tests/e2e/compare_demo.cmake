# Play the demo (examples/demo.script, then examples/demo-next-start.script on
# the same files) with the Linux build's bramble-host and the FrameMaker 2022
# deliverable, and with the Windows build's under wine, each on a fresh copy of
# examples/root, and check that the two transcripts are the same but for the
# host's own paths (each run's root folder, the deliverable's file name) and the
# time each deliverable was built.
# Run as: cmake -DSOURCE=<source tree> -DWORK=<scratch folder>
#               -DLINUX_HOST=<bramble-host> -DLINUX_DELIVERABLE=<.so>
#               -DWINDOWS_HOST=<bramble-host.exe> -DWINDOWS_DELIVERABLE=<.dll>
#               "-DEMULATOR=<wine command>" -P compare_demo.cmake
foreach(file IN ITEMS "${LINUX_HOST}" "${LINUX_DELIVERABLE}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} is missing: the Linux build (cmake --build --preset default) makes it")
  endif()
endforeach()

# Play both scripts with one host on a fresh root. OUT: the transcript, with the
# root's path and the deliverable's name in the Windows and the Linux form
# replaced by ROOT and DELIVERABLE (and the time each deliverable was built,
# which its version message shows, by BUILT).
function(play name out_var)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(COPY "${SOURCE}/examples/root/" DESTINATION "${root}")
  set(transcript "")
  foreach(script demo demo-next-start)
    execute_process(COMMAND ${ARGN} --root "${root}" "${SOURCE}/examples/${script}.script"
      OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "the ${name} host failed (${status}) on ${script}.script:\n${errors}")
    endif()
    string(APPEND transcript "${output}")
  endforeach()
  file(REMOVE_RECURSE "${root}")
  set(${out_var} "${transcript}" PARENT_SCOPE)
endfunction()

play(linux linux ${LINUX_HOST} "${LINUX_DELIVERABLE}")
play(windows windows ${EMULATOR} ${WINDOWS_HOST} "${WINDOWS_DELIVERABLE}")
foreach(side linux windows)
  string(REPLACE "HB_BrambleKit_FM2022.so" "DELIVERABLE" ${side} "${${side}}")
  string(REPLACE "HB_BrambleKit_FM2022.dll" "DELIVERABLE" ${side} "${${side}}")
  string(REPLACE "${WORK}/${side}" "ROOT" ${side} "${${side}}")
  string(REGEX REPLACE "built on [A-Z][a-z][a-z] [ 0-9][0-9] [0-9]+ at [0-9:]+" "built on BUILT" ${side} "${${side}}")
endforeach()
if(NOT linux STREQUAL windows)
  file(WRITE "${WORK}/linux.txt" "${linux}")
  file(WRITE "${WORK}/windows.txt" "${windows}")
  message(FATAL_ERROR "the transcripts differ: compare ${WORK}/linux.txt and ${WORK}/windows.txt")
endif()
string(REGEX MATCHALL "\n" lines "${linux}")
list(LENGTH lines count)
if(count LESS 20)
  message(FATAL_ERROR "the demo printed almost nothing:\n${linux}")
endif()
message(STATUS "the demo's transcripts are the same (${count} lines)")
