#!/usr/bin/env bash
# Builds everything and runs every test: bash scripts/test.sh
# The Linux build (default preset) and the Windows build (windows preset,
# cross-built with mingw-w64, its tests run under Wine), one after the other;
# the arguments go to the Linux ctest. Fails when either fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default
cmake --build --preset default
cmake --preset windows
cmake --build --preset windows
status=0
ctest --preset default "$@" || status=1
ctest --preset windows || status=1
exit "$status"
