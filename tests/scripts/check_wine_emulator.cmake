# The Windows builds' emulator (cmake/wine-emulator.sh) gives back a program's
# output and status as they are, and starts once more only a program that failed
# before writing anything (wine could not start it).
#   cmake -DEMULATOR=<wine-emulator.sh> -DWORK=<folder> -P check_wine_emulator.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Each case: a name, the shell command to run (run N times so far counts in the
# file "starts"), the status, standard output and the start count expected, and
# a pattern standard error must match.
function(check name command status out starts err_pattern)
  file(REMOVE "${WORK}/starts")
  execute_process(COMMAND "${EMULATOR}" bash -c "echo x >>starts; ${command}" WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE got_status OUTPUT_VARIABLE got_out ERROR_VARIABLE got_err)
  file(STRINGS "${WORK}/starts" got_starts)
  list(LENGTH got_starts got_starts)
  if(NOT got_status EQUAL status OR NOT got_out STREQUAL out OR NOT got_starts EQUAL starts
     OR NOT got_err MATCHES "${err_pattern}")
    message(SEND_ERROR "${name}: status ${got_status}, ${got_starts} starts, output '${got_out}', errors "
      "'${got_err}'; expected status ${status}, ${starts} starts, output '${out}', errors matching '${err_pattern}'")
  endif()
endfunction()

check("a program that runs" "echo out; echo err >&2" 0 "out\n" 1 "^err\n$")
check("a program that fails after writing" "echo half; exit 3" 3 "half\n" 1 "^$")
check("a program that fails after writing errors only" "echo why >&2; exit 4" 4 "" 1 "^why\n$")
check("a silent failure, then a start" "[ $(wc -l <starts) -gt 1 ] || exit 53; echo started" 0 "started\n" 2
      "ended with status 53 before writing anything.*starting it once more")
check("a silent failure twice" "exit 5" 5 "" 2 "starting it once more")
