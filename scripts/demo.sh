#!/usr/bin/env bash
# Build the project and run the demo: bramble-host starts the FrameMaker 2022
# deliverable and plays examples/demo.script, printing the transcript; then
# FrameMaker starts again on the same files (examples/demo-next-start.script) and
# shows what the first run changed in General Settings.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The build is quiet: the transcript is the demo's output. A failing build shows its log.
# It builds only what the demo runs: the host and the FrameMaker 2022 deliverable.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
{
cmake --preset default &&
cmake --build --preset default --target bramble-host HB_BrambleKit_FM2022
} >"$log" 2>&1 || { cat "$log" >&2; echo "demo: the build failed" >&2; exit 1; }
# The demo works on a fresh copy of the sample file system; bramble-host installs
# the plug-in's delivered files into its plug-in folder.
rm -rf build/default/demo-root
cp -r examples/root build/default/demo-root
rm -f "$log"
build/default/bin/bramble-host --root build/default/demo-root \
  build/default/deliverables/HB_BrambleKit_FM2022.so examples/demo.script
echo
echo "# FrameMaker starts again"
exec build/default/bin/bramble-host --root build/default/demo-root \
  build/default/deliverables/HB_BrambleKit_FM2022.so examples/demo-next-start.script
