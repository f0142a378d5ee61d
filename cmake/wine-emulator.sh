#!/usr/bin/env bash
# The Windows builds' emulator: runs COMMAND (wine's loader with a program and
# its arguments, behind `cmake -E env` and the build's wine settings) and gives
# back its output and exit status as they are.
#
# Wine prints none of its own messages here (WINEDEBUG=-all), so a program wine
# failed to start ends at once with a failing status and not a byte written: CI
# saw it once, a test program that failed in 0.28 s and printed nothing, while
# three others started beside it passed. Such a start is made once more, and
# said on standard error; a program that wrote anything, or that fails the same
# way again, keeps its result. The test programs all write before they test.
set -u
[ $# -gt 0 ] || { echo "usage: wine-emulator.sh COMMAND [ARGUMENT...]" >&2; exit 2; }

out=$(mktemp) && err=$(mktemp) || exit 2
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
status=$?
if [ $status -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "wine-emulator.sh: ended with status $status before writing anything, as when wine cannot start" \
    "a program; starting it once more: $*" >&2
  "$@"
  exit $?
fi
cat "$out"
cat "$err" >&2
exit $status
