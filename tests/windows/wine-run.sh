#!/usr/bin/env bash
# Runs a Windows program of the tests under Wine (CMake's cross-compiling
# emulator for the windows preset): in the build's one Wine prefix
# (WINEPREFIX, set by the tests; build/windows/wine otherwise), quiet, with
# no menu entries made. Its exit code is the program's.
#   wine-run.sh PROGRAM.exe [ARG...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:=$here/../../build/windows/wine}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# A console program writes CR LF in text mode; the output is read as text.
exec wine "$@"
