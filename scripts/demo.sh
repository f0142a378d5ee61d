#!/usr/bin/env bash
# Build the project and run the demo: bramble-host starts the FrameMaker 2022
# deliverable and plays examples/demo.script, printing the transcript.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
# Only what the demo runs: the host and the FrameMaker 2022 deliverable.
cmake --build --preset default --target bramble-host HB_BrambleKit_FM2022
# The demo works on a fresh copy of the sample file system.
rm -rf build/default/demo-root
cp -r examples/root build/default/demo-root
# The plug-in's delivered settings files go into its folder, as an installation puts them.
plugins="build/default/demo-root/C/Program Files/Adobe/FrameMaker/fminit/Plugins"
mkdir -p "$plugins"
cp resources/HB_BrambleKit_Settings.fm resources/HB_BrambleKit_Settings.txt "$plugins/"
exec build/default/bin/bramble-host --root build/default/demo-root \
  build/default/deliverables/HB_BrambleKit_FM2022.so examples/demo.script
