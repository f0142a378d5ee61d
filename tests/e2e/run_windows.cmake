# Play examples/edit.script on a fresh copy of examples/root through
# scripts/run-windows.sh, as a newcomer runs a Windows deliverable: the run ends
# with status 0 and the transcript's last line "end: ok", and standard error is
# empty (none of wine's own diagnostics).
# Run as: cmake -DSOURCE=<source tree> -DWORK=<scratch folder> -DDELIVERABLE=<.dll>
#               -P run_windows.cmake
file(REMOVE_RECURSE "${WORK}")
file(COPY "${SOURCE}/examples/root/" DESTINATION "${WORK}")
execute_process(COMMAND bash "${SOURCE}/scripts/run-windows.sh" "${DELIVERABLE}" "${SOURCE}/examples/edit.script"
  --root "${WORK}" OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
file(REMOVE_RECURSE "${WORK}")
string(REGEX MATCH "[^\n]*\n$" last "${output}")
if(NOT status EQUAL 0 OR NOT last STREQUAL "end: ok\n" OR NOT errors STREQUAL "")
  message(FATAL_ERROR "run-windows.sh: status ${status}, last line \"${last}\", standard error:\n${errors}")
endif()
