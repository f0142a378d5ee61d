#!/usr/bin/env bash
# Format the project's C and C++ sources with clang-format and the root's
# .clang-format, in place; with --check, change nothing and list the files that
# are not formatted (exit 1). The build folders are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/format.sh [--check]
Format the C and C++ sources in place; with --check, list those that are not formatted."
check=0
case "$#:${1:-}" in
  0:) ;;
  1:--check) check=1 ;;
  1:--help | 1:-h) echo "$usage"; exit 0 ;;
  *) echo "format.sh: unknown argument ${1:-}" >&2; echo "$usage" >&2; exit 2 ;;
esac
command -v clang-format >/dev/null || { echo "format.sh: clang-format is not installed (Debian package clang-format)" >&2; exit 2; }

folders=()
for f in Common xpath plugin fdk host tests bench fuzz; do [ -d "$f" ] && folders+=("$f"); done
mapfile -d '' files < <(find "${folders[@]}" -type f \
  \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print0 | sort -z)
[ ${#files[@]} -gt 0 ] || { echo "format.sh: no sources found" >&2; exit 2; }

# Several clang-format runs at a time.
jobs=$(nproc 2>/dev/null || echo 2)
if [ $check -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$jobs" clang-format -i --style=file
  exit 0
fi

mapfile -t offenders < <(printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$jobs" bash -c \
  'for f; do clang-format --dry-run -Werror --style=file "$f" >/dev/null 2>&1 || printf "%s\n" "$f"; done' check | sort)
if [ ${#offenders[@]} -gt 0 ]; then
  echo "Not formatted (scripts/format.sh formats them):" >&2
  printf '  %s\n' "${offenders[@]}" >&2
  exit 1
fi
echo "All ${#files[@]} sources are formatted."
