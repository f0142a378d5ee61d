# Every helper script under scripts/ answers --help with its usage (status 0,
# on standard output) and refuses an option it does not know (status 2, the
# usage on standard error) before it does anything.
#   cmake -DSCRIPTS=<folder> -P check_scripts.cmake
file(GLOB scripts "${SCRIPTS}/*.sh")
if(NOT scripts)
  message(FATAL_ERROR "no scripts in ${SCRIPTS}")
endif()
foreach(script IN LISTS scripts)
  get_filename_component(name "${script}" NAME)
  execute_process(COMMAND bash "${script}" --help RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^usage: scripts/${name}")
    message(SEND_ERROR "${name} --help: status ${status}, output \"${out}\" ${err}")
  endif()
  execute_process(COMMAND bash "${script}" --no-such-option RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT status EQUAL 2 OR NOT err MATCHES "usage: scripts/${name}" OR NOT out STREQUAL "")
    message(SEND_ERROR "${name} --no-such-option: status ${status}, output \"${out}\", errors \"${err}\"")
  endif()
endforeach()
