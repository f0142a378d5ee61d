# Check that a deliverable exports F_ApiClientInit and no other symbol.
# Run as: cmake -DNM=<nm> -DLIBRARY=<file> -P check_exports.cmake
execute_process(COMMAND ${NM} -D --defined-only --format=posix ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(symbols "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " .*" "" symbol "${line}")
  list(APPEND symbols ${symbol})
endforeach()
if(NOT symbols STREQUAL "F_ApiClientInit")
  message(FATAL_ERROR "${LIBRARY} exports: ${symbols}")
endif()
