#!/usr/bin/env bash
# irg2008-cli.exe under Wine against the Linux irg2008-cli on the same files:
# amounts one a line, and a payroll file computed (--csv). Several rounds each;
# prints the medians, the ratio (Wine's own cost is in it: the program is the
# same code), and the size of each Windows artefact.
#
#   bash bench/windows-cli.sh [ROUNDS] [LINES]
# Needs the default and windows builds (build/default, build/windows) and a
# Wine prefix (WINEPREFIX, default build/windows/wine).
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$(dirname "$0")/.."
rounds=${1:-5}
lines=${2:-2000000}
linux=build/default/cli/irg2008-cli
exe=build/windows/cli/irg2008-cli.exe
for f in "$linux" "$exe"; do [[ -x $f ]] || { echo "no $f (build both presets first)" >&2; exit 2; }; done
export WINEPREFIX=${WINEPREFIX:-$PWD/build/windows/wine} WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d" LANG=C.UTF-8 LC_ALL=

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
payroll_amounts "$lines" > "$work/amounts.txt"
{ echo "id;name;amount"; awk '{ print NR ";Employe " NR ";" $0 }' "$work/amounts.txt"; } > "$work/paie.csv"
echo "files: $lines amounts, $(stat -c %s "$work/amounts.txt") bytes; payroll file $(stat -c %s "$work/paie.csv") bytes"

run_lines_linux() { "$linux" --separator . < "$work/amounts.txt" > "$work/out"; }
run_lines_wine() { wine "$exe" --separator . < "$work/amounts.txt" > "$work/out"; }
run_csv_linux() { "$linux" --csv --column amount "$work/paie.csv" > "$work/out"; }
run_csv_wine() { wine "$exe" --csv --column amount "$work/paie.csv" > "$work/out"; }
run_start_linux() { "$linux" 18000 > /dev/null; }
run_start_wine() { wine "$exe" 18000 > /dev/null; }
wineserver -p 60 # one server for all the runs, as a session's programs share one
run_lines_wine # warm the prefix and the page cache

declare -A times
for ((r = 1; r <= rounds; r++)); do
    for mode in lines_linux lines_wine csv_linux csv_wine start_linux start_wine; do
        t0=$(date +%s%N)
        "run_$mode"
        t1=$(date +%s%N)
        times[$mode]+="$(( (t1 - t0) / 1000 )) "
    done
done
for kind in lines csv start; do
    l=$(printf '%s\n' ${times[${kind}_linux]} | median)
    w=$(printf '%s\n' ${times[${kind}_wine]} | median)
    awk -v k="$kind" -v l="$l" -v w="$w" 'BEGIN {
        printf "%-6s Linux %9.3f s   Wine %9.3f s   ratio %.2f\n", k, l / 1e6, w / 1e6, w / l }'
done
wineserver -k
echo "sizes:"
for f in build/windows/app/irg2008.exe build/windows/cli/irg2008-cli.exe build/windows/cli/irg2008-paie.exe \
         dist/*.msi dist/*.zip; do
    [[ -e $f ]] && printf '  %-48s %9d bytes\n' "$f" "$(stat -c %s "$f")"
done
true
