# Check that a deliverable is a shared object of its release's word size for x86
# and exports F_ApiClientInit and no other symbol.
# Run as: cmake -DNM=<nm> -DLIBRARY=<file> -DWORD_SIZE=<32|64> -P check_exports.cmake

# The ELF header: its class (byte 4: 1 for 32-bit, 2 for 64-bit), its type
# (bytes 16-17: 3, a shared object) and its machine (bytes 18-19: 3 for i386, 62
# for x86-64), little-endian.
file(READ ${LIBRARY} header LIMIT 20 HEX)
string(SUBSTRING "${header}" 0 10 class)
string(SUBSTRING "${header}" 32 8 kind)
if(WORD_SIZE EQUAL 32)
  set(expected "7f454c4601 03000300")
else()
  set(expected "7f454c4602 03003e00")
endif()
if(NOT "${class} ${kind}" STREQUAL expected)
  message(FATAL_ERROR "${LIBRARY} is not a ${WORD_SIZE}-bit x86 shared object (ELF header ${header})")
endif()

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
