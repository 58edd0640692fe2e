#!/usr/bin/env bash
# irg2008-cli against awk on the same file of payroll amounts (10 M lines by
# default), several rounds each; prints the medians, amounts per second and
# the ratio.
#
#   bash bench/cli-throughput.sh [CLI] [ROUNDS] [LINES]
#   CLI defaults to build/default/cli/irg2008-cli; ROUNDS to 5; LINES to 10000000.
set -euo pipefail
source "$(dirname "$0")/common.sh"

cli=${1:-build/default/cli/irg2008-cli}
rounds=${2:-5}
lines=${3:-10000000}
[[ -x $cli ]] || { echo "no executable $cli (build first)" >&2; exit 2; }
awk_path=$(readlink -f "$(command -v awk)")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/amounts.txt

payroll_amounts "$lines" > "$file"
echo "file: $lines lines, $(stat -c %s "$file") bytes; awk is $awk_path"

# Warm the page cache and check that every line is an amount.
LC_ALL=C "$cli" < "$file" > /dev/null || { echo "irg2008-cli failed on the file" >&2; exit 1; }

seconds() { # command... : elapsed seconds of one run
    local t0 t1
    t0=$(date +%s%N)
    "$@"
    t1=$(date +%s%N)
    awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.4f\n", ns / 1e9 }'
}
run_cli() { LC_ALL=C "$cli" < "$file" > /dev/null; }
run_awk() { LC_ALL=C awk '{ print $1 * 0.2 }' "$file" > /dev/null; }

cli_times=() awk_times=()
for ((r = 1; r <= rounds; r++)); do
    cli_times+=("$(seconds run_cli)")
    awk_times+=("$(seconds run_awk)")
    echo "round $r: irg2008-cli ${cli_times[-1]} s, awk ${awk_times[-1]} s"
done
cli_median=$(printf '%s\n' "${cli_times[@]}" | median)
awk_median=$(printf '%s\n' "${awk_times[@]}" | median)
awk -v n="$lines" -v c="$cli_median" -v a="$awk_median" -v name="$(basename "$awk_path")" 'BEGIN {
    printf "irg2008-cli: median %.3f s, %.2f M amounts/s\n", c, n / c / 1e6
    printf "%-11s: median %.3f s, %.2f M amounts/s\n", name, a, n / a / 1e6
    printf "ratio: irg2008-cli is %.2fx the speed of %s\n", a / c, name
}'
