# Check a Windows deliverable as it is shipped: a DLL of its release's word
# size that exports F_ApiClientInit and no other symbol, imports the plug-in's
# Windows and C-runtime calls (the stand-in's win_ calls) from the stand-in's
# DLL, and imports from no DLL but the stand-in's and Windows' own (the
# compiler's runtime is linked in, and only what the code uses of it), as the
# cross objdump reads its tables; whose version resource names the maker, the
# product, its version, the release and the file; and which carries neither debug
# information nor a symbol table but names the file beside it that holds them.
# Run as: cmake -DOBJDUMP=<objdump> -DWINDRES=<windres> -DLIBRARY=<file>
#               -DWORD_SIZE=<32|64> -DSTANDIN=<stand-in's DLL name>
#               -DRELEASE=<release> -DVERSION=<major.minor> -P check_dll.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(file_name ${LIBRARY} NAME)

execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump could not read ${LIBRARY}")
endif()

if(WORD_SIZE EQUAL 32)
  set(format "pei-i386")
else()
  set(format "pei-x86-64")
endif()
if(NOT listing MATCHES "file format ${format}\n" OR NOT listing MATCHES "Characteristics [^\n]*\n([^\n]*\n)*\tDLL\n")
  message(FATAL_ERROR "${LIBRARY} is not a ${WORD_SIZE}-bit x86 DLL (${format})")
endif()

# The export table's names follow "[Ordinal/Name Pointer] Table".
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t\\[ *[0-9]+\\] [^\n]*\n)*" table "${listing}")
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]+" entries "${table}")
set(exports "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\t\\[ *[0-9]+\\] " "" name "${entry}")
  list(APPEND exports ${name})
endforeach()
if(NOT exports STREQUAL "F_ApiClientInit")
  message(FATAL_ERROR "${LIBRARY} exports: ${exports}")
endif()

# The import tables: each "DLL Name: X" and the names imported from it.
string(REGEX MATCHALL "\tDLL Name: [^\n]+\n[^\n]*\n(\t[0-9a-f]+\t +[0-9]+ +[^\n]+\n)*" blocks "${listing}")
string(TOLOWER "${STANDIN}" standin)
set(dlls "")
set(from_standin "")
foreach(block IN LISTS blocks)
  string(REGEX MATCH "DLL Name: ([^\n]+)" _ "${block}")
  string(TOLOWER "${CMAKE_MATCH_1}" dll)
  list(APPEND dlls ${dll})
  string(REGEX MATCHALL "\t[0-9a-f]+\t +[0-9]+ +[^\n]+" lines "${block}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".* " "" name "${line}")
    if(dll STREQUAL standin)
      list(APPEND from_standin ${name})
    elseif(name MATCHES "^(win_|fdk_|F_)")
      message(FATAL_ERROR "${LIBRARY} imports the stand-in's ${name} from ${dll}")
    elseif(name MATCHES "^(CopyFileA|_access|GetFileAttributesA|_dupenv_s|ShellExecuteA|Beep)$")
      # (GetLastError is the compiler runtime's own call too)
      message(FATAL_ERROR "${LIBRARY} binds the plug-in's ${name} to ${dll}, past the stand-in")
    elseif(name MATCHES "^(SetSystemTime|SetProcessAffinityMask|SuspendThread|SetThreadContext)$")
      # What a thread library linked whole brings: no plug-in sets the clock or
      # steers threads.
      message(FATAL_ERROR "${LIBRARY} imports ${name} from ${dll}, which the plug-in never calls")
    endif()
  endforeach()
endforeach()
list(SORT dlls)
foreach(dll IN LISTS dlls)
  if(NOT dll MATCHES "^(kernel32|msvcrt|user32|advapi32|shell32)\\.dll$" AND NOT dll STREQUAL standin)
    message(FATAL_ERROR "${LIBRARY} needs ${dll}, which is neither Windows' nor the stand-in's")
  endif()
endforeach()
# The Windows calls every release's plug-in makes reach the stand-in (which
# of _access and GetFileAttributesA tests a path depends on the release).
foreach(call win_CopyFileA win_GetLastError win_dupenv_s win_ShellExecuteA win_Beep win_fopen)
  if(NOT call IN_LIST from_standin)
    message(FATAL_ERROR "${LIBRARY} does not import ${call} from ${STANDIN}; it imports: ${from_standin}")
  endif()
endforeach()

# The version resource: one, the plug-in's own (not a linked library's).
execute_process(COMMAND ${WINDRES} -i ${LIBRARY} -O rc OUTPUT_VARIABLE resources ERROR_VARIABLE error
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "windres could not read the resources of ${LIBRARY}: ${error}")
endif()
string(REGEX MATCHALL "VERSIONINFO" infos "${resources}")
list(LENGTH infos info_count)
if(NOT info_count EQUAL 1)
  message(FATAL_ERROR "${LIBRARY} has ${info_count} version resources, not one:\n${resources}")
endif()
foreach(value IN ITEMS "CompanyName\", \"Harbrook\"" "ProductName\", \"HB Bramble Kit\""
    "ProductVersion\", \"${VERSION}\"" "FileVersion\", \"${VERSION}\""
    "FileDescription\", \"HB Bramble Kit for FrameMaker release ${RELEASE}\"" "OriginalFilename\", \"${file_name}\"")
  string(FIND "${resources}" "VALUE \"${value}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${LIBRARY}'s version resource lacks ${value}:\n${resources}")
  endif()
endforeach()

# No debug information and no symbol table in the DLL (the symbols would name
# every internal function); its .gnu_debuglink names the file beside it that
# holds them.
execute_process(COMMAND ${OBJDUMP} -h ${LIBRARY} OUTPUT_VARIABLE sections RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR sections MATCHES "\n +[0-9]+ \\.debug_")
  message(FATAL_ERROR "${LIBRARY} carries debug information (or objdump could not read it):\n${sections}")
endif()
execute_process(COMMAND ${OBJDUMP} -t ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT symbols MATCHES "SYMBOL TABLE:\nno symbols\n")
  string(SUBSTRING "${symbols}" 0 2000 some)
  message(FATAL_ERROR "${LIBRARY} keeps a symbol table (or objdump could not read it):\n${some}")
endif()
execute_process(COMMAND ${OBJDUMP} -s -j .gnu_debuglink ${LIBRARY} OUTPUT_VARIABLE link RESULT_VARIABLE status)
# The dump's text column, 16 bytes a line, holds the file's name: each row is
# an address, four columns of eight hex digits, two blanks, the text. The text
# column shows the checksum's bytes too, and a ';', '[' or ']' among them would
# split or join CMake's list of rows: they become '.', as the name has none.
string(REGEX REPLACE "[][;]" "." link "${link}")
string(REGEX MATCHALL "\n [0-9a-f]+ [^\n]+" rows "${link}")
set(linked "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^\n [0-9a-f]+ " "" row "${row}")
  string(SUBSTRING "${row}" 37 -1 text)
  string(APPEND linked "${text}")
endforeach()
string(FIND "${linked}" "${file_name}.debug." at)
if(NOT status EQUAL 0 OR NOT at EQUAL 0 OR NOT EXISTS ${LIBRARY}.debug)
  message(FATAL_ERROR "${LIBRARY} does not name its debug information ${file_name}.debug beside it "
    "(.gnu_debuglink: \"${linked}\")")
endif()
