# Where wine cannot start 32-bit programs, scripts/run-windows.sh refuses a
# 32-bit DLL with status 2 and says why and what runs it, in the order that
# works: a build folder without a wine prefix is configured through the emulator
# first; one that has its prefix (configured through it before) goes straight to
# the run. Each case plays in a tree of its own under WORK (the script in
# scripts/, the build folder with the DLL in deliverables/, a host in bin/ and
# for some a prefix), so the answer does not hang on what was done in the real
# build folder before.
#   cmake -DSCRIPT=<run-windows.sh> -DDELIVERABLE=<32-bit .dll> -DWORK=<folder> -P check_run_windows_why_not.cmake
file(REMOVE_RECURSE "${WORK}")
get_filename_component(dll "${DELIVERABLE}" NAME)
set(why "^run-windows.sh: [^\n]*/${dll} is a 32-bit DLL, and wine runs 32-bit Windows programs with its 32-bit \
loader.*which this kernel does not start")
set(first ": configure the build through it first, [^\n]*\n[^\n]*\n  scripts/with-i386.sh cmake --preset win32")
set(run "run the DLL through it:\n  scripts/with-i386.sh scripts/run-windows.sh [^\n]*/${dll} edit\\.script\n$")

# Each case: a name, the build folder (in the case's tree), whether it has a
# wine prefix, and the pattern the whole of standard error must match.
function(check name folder prefix pattern)
  set(tree "${WORK}/${name}")
  file(COPY "${SCRIPT}" DESTINATION "${tree}/scripts")
  file(COPY "${DELIVERABLE}" DESTINATION "${tree}/${folder}/deliverables")
  # The script only looks for the host beside the DLL; it never starts it here.
  file(WRITE "${tree}/${folder}/bin/bramble-host.exe" "")
  if(prefix)
    file(WRITE "${tree}/${folder}/wine/system.reg" "")
  endif()
  execute_process(COMMAND bash "${tree}/scripts/run-windows.sh" "${tree}/${folder}/deliverables/${dll}" edit.script
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "${pattern}")
    message(SEND_ERROR "${name}: status ${status}, output \"${out}\", errors \"${err}\"; expected status 2 and "
      "errors matching \"${pattern}\"")
  endif()
endfunction()

check(the-preset-folder build/win32 FALSE "${why}[^:]*${first}\nthen ${run}")
check(a-folder-of-its-own elsewhere FALSE "${why}[^:]*${first} -B [^\n]*/a-folder-of-its-own/elsewhere\nthen ${run}")
check(with-a-prefix build/win32 TRUE "${why}[^:]*: ${run}")
file(REMOVE_RECURSE "${WORK}")
