#!/usr/bin/env bash
# Build the project and run the demo: bramble-host starts the FrameMaker 2022
# deliverable and plays examples/demo.script on a fresh copy of the sample
# files (build/default/demo-root); then FrameMaker starts again on the same
# files (examples/demo-next-start.script) and shows what the first run changed
# in General Settings: its main window's title.
# The demo prints the script's narration with what each tool did; the whole
# transcript of both runs goes to build/default/demo-transcript.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/demo.sh
Install what the 64-bit build needs, build the host and the FrameMaker 2022 deliverable,
and run the demo on build/default/demo-root (the whole transcript goes to
build/default/demo-transcript.txt)."
case "${1:-}" in
  --help | -h) echo "$usage"; exit 0 ;;
esac
[ $# -eq 0 ] || { echo "demo.sh: unknown argument $1" >&2; echo "$usage" >&2; exit 2; }

scripts/setup.sh
# Only what the demo runs: the host and the FrameMaker 2022 deliverable.
echo "Building the host and the FrameMaker 2022 deliverable (a first run takes a few minutes)"
cmake --preset default >/dev/null
cmake --build --preset default --target bramble-host HB_BrambleKit_FM2022

# The demo works on a fresh copy of the sample file system; bramble-host installs
# the plug-in's delivered files into its plug-in folder.
root=build/default/demo-root
transcript=build/default/demo-transcript.txt
rm -rf "$root"
cp -r examples/root "$root"
play() {
  build/default/bin/bramble-host --root "$root" build/default/deliverables/HB_BrambleKit_FM2022.so "$1"
}

# The narration, each once, and below each what the tools did
# (scripts/demo-narration.awk); the whole transcript goes to the file.
shown() { awk -f scripts/demo-narration.awk; }

echo
echo "# FrameMaker starts with the plug-in and plays examples/demo.script"
play examples/demo.script | tee "$transcript" | shown
{ echo; echo "# FrameMaker starts again"; } >>"$transcript"
play examples/demo-next-start.script | tee -a "$transcript" >/dev/null
echo
echo "The whole transcript of both runs: $transcript"
# The point: the title the user gave in the first run is the window's title at the next start.
echo
sed -n 's/^echo: //p' "$transcript" | tail -n 1
grep '^title: ' "$transcript" | tail -n 1 | sed 's/^/    /'
