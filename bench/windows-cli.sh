#!/usr/bin/env bash
# irg2008-cli.exe under Wine against the Linux irg2008-cli on the same files:
# amounts one a line, a payroll file computed (--csv), and one amount (the
# start-up). Rounds interleaved (Linux, Wine, Linux, ...); prints the medians
# of elapsed time (a program under Wine is started through the Wine server:
# the CPU time of the command run here is not all of its own), the ratios
# (Wine's own cost is in them: the program is the same code), and the size of
# each Windows artefact.
#
#   bash bench/windows-cli.sh [ROUNDS] [LINES]
# Needs the default and windows builds (build/default, build/windows). Wine
# runs in a prefix of its own made in a temporary folder, whose server is
# ended and the folder removed at the end.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$(dirname "$0")/.."
rounds=${1:-5}
lines=${2:-2000000}
linux=build/default/cli/irg2008-cli
exe=build/windows/cli/irg2008-cli.exe
for f in "$linux" "$exe"; do [[ -x $f ]] || { echo "no $f (build both presets first)" >&2; exit 2; }; done
need wine; need wineserver wine; need mawk; need /usr/bin/time time

work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d" LANG=C.UTF-8 LC_ALL=
cleanup() {
    # this prefix's server only, then its files
    [[ -d $WINEPREFIX ]] && { wineserver -k 2> /dev/null || true; wineserver -w 2> /dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT
wineboot -i > /dev/null 2>&1 || { echo "wineboot -i failed in $WINEPREFIX" >&2; exit 1; }
payroll_amounts "$lines" > "$work/amounts.txt"
{ echo "id;name;amount"; mawk '{ print NR ";Employe " NR ";" $0 }' "$work/amounts.txt"; } > "$work/paie.csv"
echo "files: $lines amounts, $(stat -c %s "$work/amounts.txt") bytes; payroll file $(stat -c %s "$work/paie.csv") bytes; $rounds rounds, interleaved"

command_of() {
    local run=()
    [[ $1 == *_wine ]] && run=(wine "$exe") || run=("$linux")
    case $1 in
        lines_*) CMD=("${run[@]}" --separator .); MEASURE_IN=$work/amounts.txt ;;
        csv_*) CMD=("${run[@]}" --csv --column amount "$work/paie.csv"); MEASURE_IN= ;;
        start_*) CMD=("${run[@]}" 18000); MEASURE_IN= ;;
    esac
}
wineserver -w # wineboot's server gone, one server for all the runs, as a session's programs share one
wineserver -p 60
command_of lines_wine; "${CMD[@]}" < "$MEASURE_IN" > /dev/null # warm the prefix and the page cache

declare -A times
for ((r = 1; r <= rounds; r++)); do
    for mode in lines_linux lines_wine csv_linux csv_wine start_linux start_wine; do
        command_of "$mode"
        measure "$work/out" "${CMD[@]}" > "$work/measured"
        read -r t _ < "$work/measured"
        times[$mode]+="$t "
    done
    printf '.'
done
echo
for kind in lines csv start; do
    l=$(printf '%s\n' ${times[${kind}_linux]} | median); w=$(printf '%s\n' ${times[${kind}_wine]} | median)
    mawk -v k="$kind" -v l="$l" -v w="$w" 'BEGIN { printf "%-6s Linux %8.3f s   Wine %8.3f s   ratio %5.2f\n", k, l, w, w / l }'
done
echo "sizes:"
for f in build/windows/app/irg2008.exe build/windows/cli/irg2008-cli.exe build/windows/cli/irg2008-paie.exe \
         build/windows/app/irg2008.unstripped.exe build/windows/cli/irg2008-cli.unstripped.exe \
         build/windows/cli/irg2008-paie.unstripped.exe dist/*.msi dist/*.zip; do
    [[ -e $f ]] && printf '  %-48s %9d bytes\n' "$f" "$(stat -c %s "$f")"
done
true
