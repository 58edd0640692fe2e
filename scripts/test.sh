#!/usr/bin/env bash
# Builds everything and runs every test: bash scripts/test.sh
# The Linux build (default preset; its tests cross-build and run the arm64
# and i386 presets too) and the Windows builds (windows and windows-x86
# presets, cross-built with mingw-w64, their tests run under Wine in one
# prefix), one after the other; the arguments go to the Linux ctest. Fails
# when any fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default
cmake --build --preset default
cmake --preset windows
cmake --build --preset windows
cmake --preset windows-x86
cmake --build --preset windows-x86
status=0
ctest --preset default "$@" || status=1
ctest --preset windows || status=1
ctest --preset windows-x86 || status=1
exit "$status"
