# Shared by the throughput benchmarks: the file of payroll amounts, medians,
# the second build to compare with, and one measured run.

# payroll_amounts N: N amounts 1 000 to 2 000 000, one a line: 60 % with
# centimes, 30 % whole, 10 % with four decimals. The generator is the
# Park-Miller one (exact in any awk's doubles), seeded with 2008, so every run
# writes the same lines.
payroll_amounts() {
    mawk -v n="$1" 'BEGIN {
        s = 2008
        for (i = 0; i < n; i++) {
            s = (s * 16807) % 2147483647; whole = 1000 + s % 1999000
            s = (s * 16807) % 2147483647; kind = s % 10
            if (kind < 6)       { s = (s * 16807) % 2147483647; printf "%d.%02d\n", whole, s % 100 }
            else if (kind == 9) { s = (s * 16807) % 2147483647; printf "%d.%04d\n", whole, s % 10000 }
            else                  printf "%d\n", whole
        }
    }'
}

# median: the median of the numbers on standard input, one a line.
median() { sort -g | mawk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# old_program NAME: the program NAME of the second build given by OLD, which
# may be a build folder (OLD/cli/NAME), a folder holding the program
# (OLD/NAME), or the program itself. Nothing when OLD is unset.
old_program() {
    [[ -n ${OLD:-} ]] || return 0
    local p
    for p in "$OLD/cli/$1" "$OLD/$1" "$OLD"; do
        [[ -f $p && -x $p ]] && { readlink -f "$p"; return 0; }
    done
    echo "OLD=$OLD holds neither cli/$1 nor $1, nor is it a program" >&2
    exit 2
}

# measure OUT COMMAND...: runs COMMAND once, its input from $MEASURE_IN
# (else /dev/null), its output to OUT, its messages to $work/err; prints "ELAPSED CPU MAXRSS_KB" (seconds to the millisecond,
# CPU = user + system of the program, its largest resident memory). Exit
# statuses 0 and 1 (rows not valid) are results; another is a failure.
measure() {
    local out=$1 st=0 TIMEFORMAT='%3R %3U %3S'
    shift
    # The last run's output goes before the clock starts: freeing its pages
    # is not the next program's work.
    if [[ -f $out ]]; then rm -f -- "$out"; fi
    { time /usr/bin/time -f %M -o "$work/rss" "$@" < "${MEASURE_IN:-/dev/null}" > "$out" 2> "$work/err"; } 2> "$work/time" || st=$?
    if (( st > 1 )); then
        echo "failed with status $st: $*" >&2
        tail -5 "$work/err" >&2
        exit 1
    fi
    mawk -v rss="$(tail -1 "$work/rss")" '{ printf "%s %.3f %s\n", $1, $2 + $3, rss }' "$work/time"
}

# need COMMAND PACKAGE...: stops with the Debian package to install.
need() {
    command -v "$1" > /dev/null || { echo "no $1 (Debian package ${2:-$1}; bash scripts/deps.sh)" >&2; exit 2; }
}
