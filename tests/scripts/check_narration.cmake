# The demo's narration filter (scripts/demo-narration.awk) turns a transcript into
# what the demo shows: each narration one paragraph, another client's calls with
# their answers, no searches, the menu tree as its menus with their commands
# counted. Compared with the fixture's expected text.
#   cmake -DAWK=<awk> -DFILTER=<demo-narration.awk> -DFIXTURE=<folder> -P check_narration.cmake
execute_process(COMMAND "${AWK}" -f "${FILTER}" "${FIXTURE}/transcript.txt" RESULT_VARIABLE status
                OUTPUT_VARIABLE shown ERROR_VARIABLE errors)
file(READ "${FIXTURE}/shown.txt" expected)
if(NOT status EQUAL 0 OR NOT shown STREQUAL expected)
  message(FATAL_ERROR "the narration (status ${status}, ${errors}):\n${shown}\nexpected:\n${expected}")
endif()
