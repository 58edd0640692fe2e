#!/usr/bin/env bash
# Makes the tests' Wine prefix (once per build tree) and checks that Wine runs.
#   wine-prefix.sh PREFIX
set -u
command -v wine >/dev/null || { echo "SKIP: wine is not installed (bash scripts/deps.sh installs it)"; exit 77; }
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || { echo "FAIL - wineboot -i"; exit 1; }
fi
wineserver -w
echo "Wine prefix ready: $WINEPREFIX ($(wine --version))"
