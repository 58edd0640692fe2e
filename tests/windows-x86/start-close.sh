#!/usr/bin/env bash
# The 32-bit irg2008.exe under Wine, once: it starts on a private X server,
# shows its controls with their first texts, and its Fermer button ends it
# with exit code 0. Read and pressed from outside through the Windows API
# (irg_wintool.exe, 32-bit too).
#   start-close.sh IRG2008.EXE IRG_WINTOOL.EXE
set -u
exe=$(realpath "$1") tool=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
for t in wine wineserver Xvfb; do
    command -v "$t" > /dev/null || { echo "SKIP: $t is not installed (bash scripts/deps.sh installs it)"; exit 77; }
done
: "${WINEPREFIX:?set WINEPREFIX to the Wine prefix of the tests}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d" LANG=C.UTF-8
unset LC_ALL LC_NUMERIC LANGUAGE
source "$here/../support/wine-display.sh"
work=$(mktemp -d)
xvfb= app=
trap '[[ -n $app ]] && kill $app 2> /dev/null; wineserver -k 2> /dev/null; [[ -n $xvfb ]] && kill $xvfb; rm -rf "$work"' EXIT
wine_display "$work"
failures=0
check() { # description actual expected
    if [[ $2 == "$3" ]]; then echo "ok: $1"; else echo "FAIL: $1: '$2', not '$3'" >&2; failures=$((failures + 1)); fi
}

file -b "$exe" | grep -q 'PE32 executable.*Intel 80386' || { echo "FAIL: $exe is not a 32-bit Windows program"; exit 1; }
wine "$exe" > "$work/app.log" 2>&1 &
app=$!
wine "$tool" wait 60 > /dev/null 2>&1 || { echo "FAIL: the window never came"; cat "$work/app.log"; exit 1; }
check "the field" "$(wine "$tool" text Edit1 2> /dev/null | tr -d '\r')" 0.00
check "the result" "$(wine "$tool" text Label3 2> /dev/null | tr -d '\r')" 0.00
check "the close button" "$(wine "$tool" text BitBtn3 2> /dev/null | tr -d '\r')" Fermer
wine "$tool" click BitBtn3 > /dev/null 2>&1
code=timeout
for _ in {1..300}; do
    kill -0 $app 2> /dev/null || { wait $app; code=$?; break; }
    sleep 0.1
done
app=
check "Fermer ends the program" "$code" 0
[[ $failures -eq 0 ]] || exit 1
