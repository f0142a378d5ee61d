#!/usr/bin/env bash
# Build the project and run every test (unit and end-to-end).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
# The tests run in parallel, one per processor.
ctest --preset default -j"$(nproc)"
