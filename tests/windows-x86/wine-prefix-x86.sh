#!/usr/bin/env bash
# The tests' Wine prefix, able to run 32-bit programs: made (or checked) as
# for the x86-64 build, then updated once if it was made before 32-bit Wine
# was installed (its 32-bit system folder is then missing).
#   wine-prefix-x86.sh WINE-PREFIX.SH PREFIX
set -u
[[ -x /usr/lib/wine/wine ]] || { echo "SKIP: 32-bit Wine is not installed (bash scripts/deps.sh installs wine32:i386)"; exit 77; }
bash "$1" "$2" || exit
export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
if [[ ! -f $WINEPREFIX/drive_c/windows/syswow64/kernel32.dll ]]; then
    wineboot -u > /dev/null 2>&1 || { echo "FAIL - wineboot -u"; exit 1; }
    wineserver -w
    [[ -f $WINEPREFIX/drive_c/windows/syswow64/kernel32.dll ]] || { echo "FAIL - no 32-bit system folder in $WINEPREFIX"; exit 1; }
fi
echo "32-bit programs run in $WINEPREFIX"
