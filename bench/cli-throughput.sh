#!/usr/bin/env bash
# irg2008-cli on a file of payroll amounts, one a line (10 M lines by
# default), against mawk multiplying each by a constant, and optionally a
# second build of the tool, in one interleaved run; prints the medians of
# elapsed and CPU time (user + system), amounts a second of CPU, the largest
# resident memory and the ratios. mawk is named: the speed of "awk" depends
# on which one is installed (gawk is about twice as slow).
#
#   bash bench/cli-throughput.sh [CLI] [ROUNDS] [LINES]
#   OLD=DIR bash bench/cli-throughput.sh ...
# CLI defaults to build/default/cli/irg2008-cli; ROUNDS to 5; LINES to 10000000.
# OLD: the second build, a build folder (DIR/cli/irg2008-cli), a folder
# holding irg2008-cli, or the program itself.
set -euo pipefail
source "$(dirname "$0")/common.sh"

cli=${1:-build/default/cli/irg2008-cli}
rounds=${2:-5}
lines=${3:-10000000}
[[ -x $cli ]] || { echo "no executable $cli (build first)" >&2; exit 2; }
cli=$(readlink -f "$cli")
old=$(old_program irg2008-cli)
need mawk; need /usr/bin/time time

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/amounts.txt
export LC_ALL=C

payroll_amounts "$lines" > "$file"
echo "file: $lines lines, $(stat -c %s "$file") bytes; $rounds rounds, interleaved; new: $cli${old:+; old: $old}"

command_of() {
    case $1 in
        new) CMD=("$cli" --separator .) ;;
        old) CMD=("$old" --separator .) ;;
        mawk) CMD=(mawk '{ printf "%.4f\n", $1 * 0.2 }') ;;
    esac
}
progs="new${old:+ old} mawk"
for prog in ${progs/mawk/}; do # warm the page cache; every line must be an amount
    command_of "$prog"
    "${CMD[@]}" < "$file" > /dev/null || { echo "$prog failed on the file" >&2; exit 1; }
done
export MEASURE_IN=$file # each program reads it on standard input

declare -A times cpus rss
for ((r = 1; r <= rounds; r++)); do
    order=$progs
    (( r % 2 == 0 )) && [[ -n $old ]] && order="old new mawk"
    line="round $r:"
    for prog in $order; do
        command_of "$prog"
        measure /dev/null "${CMD[@]}" > "$work/measured"
        read -r t c m < "$work/measured"
        times[$prog]+="$t "; cpus[$prog]+="$c "
        rss[$prog]=$(( ${rss[$prog]:-0} > m ? ${rss[$prog]:-0} : m ))
        line+=" $prog $t s (CPU $c s)"
    done
    echo "$line"
done
declare -A cpu
for prog in $progs; do
    t=$(printf '%s\n' ${times[$prog]} | median)
    c=$(printf '%s\n' ${cpus[$prog]} | median)
    cpu[$prog]=$c
    mawk -v p="$prog" -v n="$lines" -v t="$t" -v c="$c" -v m="${rss[$prog]}" 'BEGIN {
        printf "%-5s median %7.3f s elapsed, %7.3f s CPU (%6.2f M amounts/s), max RSS %6.1f MB\n", p, t, c, n / c / 1e6, m / 1024 }'
done
mawk -v new="${cpu[new]}" -v old="${cpu[old]:-}" -v mw="${cpu[mawk]}" 'BEGIN {
    line = sprintf("ratio of CPU time: irg2008-cli is %.2fx the speed of mawk", mw / new)
    if (old != "") line = line sprintf(", %.3fx the speed of old", old / new)
    print line }'
