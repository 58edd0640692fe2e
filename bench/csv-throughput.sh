#!/usr/bin/env bash
# irg2008-cli --csv on a payroll file of 10 M rows (id;name;amount;irg, with a
# header), computing and reconciling, in UTF-8 with plain amounts and as
# Windows-1252 writes it (accented names, amounts grouped by the byte 0xA0,
# comma decimals, CR LF), against cat of the same file (the I/O floor) and
# Miller adding a column by a plain formula. Several rounds each, output
# written to a file; prints the medians of elapsed and of CPU time (user +
# system, the figure that holds on a busy machine), rows per second on each,
# the ratio, and the largest resident memory of each program.
#
#   bash bench/csv-throughput.sh [CLI] [ROUNDS] [ROWS]
#   CLI defaults to build/default/cli/irg2008-cli; ROUNDS to 3; ROWS to 10000000.
set -euo pipefail
source "$(dirname "$0")/common.sh"

cli=${1:-build/default/cli/irg2008-cli}
rounds=${2:-3}
rows=${3:-10000000}
[[ -x $cli ]] || { echo "no executable $cli (build first)" >&2; exit 2; }
command -v mlr >/dev/null || { echo "no mlr (Debian package miller)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "no /usr/bin/time (Debian package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/paie.csv

# The amounts of common.sh, with an id and a name;
# the recorded tax is the tool's own, one row in a thousand made wrong.
payroll_amounts "$rows" | awk '{ print NR ";Employe " NR ";" $0 }' > "$work/rows"
cut -d';' -f3 "$work/rows" | LC_ALL=C "$cli" --separator . > "$work/taxes"
{
    echo "id;name;amount;irg"
    paste -d';' "$work/rows" "$work/taxes" | awk -F';' 'NR % 1000 == 0 { $0 = $0 "1" } { print }'
} > "$file"
# The same sheet as a French Windows export.
awk -F';' 'function fr(v,   whole, frac, out) {
        whole = v; frac = ""
        if (index(v, ".")) { whole = substr(v, 1, index(v, ".") - 1); frac = "," substr(v, index(v, ".") + 1) }
        out = ""
        while (length(whole) > 3) { out = "\240" substr(whole, length(whole) - 2) out; whole = substr(whole, 1, length(whole) - 3) }
        return whole out frac
    }
    NR == 1 { printf "Matricule;Nom;R\351mun\351ration;IRG\r\n"; next }
    { printf "%s;Employ\351 %s;%s;%s\r\n", $1, $1, fr($3), fr($4) }' "$file" > "$work/paie-1252.csv"
file1252=$work/paie-1252.csv
rm -f "$work/rows" "$work/taxes"
echo "file: $rows rows, $(stat -c %s "$file") bytes; Windows-1252: $(stat -c %s "$file1252") bytes"

run_cat() { cat "$file" > "$work/out"; }
run_compute() { LC_ALL=C "$cli" --csv --column amount --separator . "$file" > "$work/out"; }
run_check() { LC_ALL=C "$cli" --csv --column amount --check irg --separator . "$file" > "$work/out" || [[ $? -eq 1 ]]; }
run_cat1252() { cat "$file1252" > "$work/out"; }
run_compute1252() { LC_ALL=C "$cli" --csv --column 3 "$file1252" > "$work/out"; }
run_check1252() { LC_ALL=C "$cli" --csv --column 3 --check 4 "$file1252" > "$work/out" || [[ $? -eq 1 ]]; }
run_mlr() { mlr --icsv --ocsv --ifs ';' --ofs ';' put '$tax = $amount * 0.2' "$file" > "$work/out"; }

# Warm the page cache and check the modes.
run_compute
[[ $(wc -l < "$work/out") -eq $((rows + 1)) ]] || { echo "compute lost rows" >&2; exit 1; }
run_check
grep -q "^rows checked: $rows, " "$work/out" || { echo "reconcile summary missing" >&2; tail -2 "$work/out" >&2; exit 1; }
run_compute1252
[[ $(wc -l < "$work/out") -eq $((rows + 1)) ]] || { echo "compute lost Windows-1252 rows" >&2; exit 1; }
run_check1252
grep -q "^rows checked: $rows, .* not valid: 0$" "$work/out" || { echo "Windows-1252 reconcile summary wrong" >&2; tail -2 "$work/out" >&2; exit 1; }

measure() { # name : prints "elapsed cpu maxrss_kb"
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" bash -c "$(declare -f "$1"); cli='$cli' file='$file' file1252='$file1252' work='$work' $1"
    awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time"
}

modes="cat compute check cat1252 compute1252 check1252 mlr"
declare -A times cpus rss
for ((r = 1; r <= rounds; r++)); do
    line="round $r:"
    for mode in $modes; do
        read -r t c m < <(measure "run_$mode")
        times[$mode]+="$t "
        cpus[$mode]+="$c "
        rss[$mode]=$(( ${rss[$mode]:-0} > m ? ${rss[$mode]:-0} : m ))
        line+=" $mode ${t} s (cpu ${c} s)"
    done
    echo "$line"
done
for mode in $modes; do
    med=$(printf '%s\n' ${times[$mode]} | median)
    cpu=$(printf '%s\n' ${cpus[$mode]} | median)
    awk -v n="$rows" -v t="$med" -v c="$cpu" -v m="${rss[$mode]}" -v name="$mode" 'BEGIN {
        printf "%-12s median %7.3f s elapsed (%6.2f M rows/s), %7.3f s cpu (%6.2f M rows/s), max RSS %6.1f MB\n",
               name, t, n / t / 1e6, c, n / c / 1e6, m / 1024
    }'
    eval "median_$mode=$med"
done
awk -v c="$median_compute" -v k="$median_check" -v m="$median_mlr" 'BEGIN {
    printf "ratio: compute is %.1fx, reconcile %.1fx the speed of Miller\n", m / c, m / k
}'
