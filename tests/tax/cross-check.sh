#!/usr/bin/env bash
# The core on another processor: cross-builds the preset, runs the core's
# tests there, and compares irg2008-cli there with the native one, byte for
# byte (output, messages, exit status), on the worked examples and on a file
# of varied amounts.
#   arm64: long double is not the x87 format, the extended steps run in
#          software; run under qemu.
#   i386:  the x87 unit computes double in its registers too (no SSE2), and
#          there is no native 128-bit integer; run natively through the cross
#          sysroot's loader.
#
#   cross-check.sh PRESET SOURCE_DIR NATIVE_CLI [LINES]
set -euo pipefail

preset=$1
src=$2
native=$3
lines=${4:-1000000}
case $preset in
arm64)
    tools=(aarch64-linux-gnu-g++ qemu-aarch64-static)
    machine='ARM aarch64'
    run=(qemu-aarch64-static -L /usr/aarch64-linux-gnu) ;;
i386)
    tools=(i686-linux-gnu-g++)
    machine='Intel 80386'
    run=(/usr/i686-linux-gnu/lib/ld-linux.so.2 --library-path /usr/i686-linux-gnu/lib) ;;
*)
    echo "unknown preset $preset" >&2; exit 2 ;;
esac

for tool in "${tools[@]}"; do
    command -v "$tool" > /dev/null || { echo "missing $tool: run scripts/deps.sh" >&2; exit 1; }
done

start=$(date +%s)
cd "$src"
# Reuse the compiler cache when there is one, as the native build does.
if command -v ccache > /dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
    export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
fi
cmake --preset "$preset" > /dev/null
cmake --build "build/$preset" -j2
built=$(date +%s)
file -b "build/$preset/tests/tax/tax_tests" | grep -q "$machine" || { echo "the tests are not $preset programs" >&2; exit 1; }

ctest --test-dir "build/$preset" --output-on-failure
tested=$(date +%s)
cross=build/$preset/cli/irg2008-cli
if ! grep -q '^IRG_BUILD_CLI:BOOL=ON$' "build/$preset/CMakeCache.txt"; then
    echo "$preset: core tests $((tested - built)) s; no irg2008-cli in this preset, nothing to compare"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs both programs on one input file; everything they write must match.
compare() { # name input [cli options...]
    local name=$1 input=$2
    shift 2
    local status_native=0 status_cross=0
    LC_ALL=C "$native" "$@" < "$input" > "$work/$name.native.out" 2> "$work/$name.native.err" || status_native=$?
    LC_ALL=C "${run[@]}" "$cross" "$@" < "$input" > "$work/$name.cross.out" 2> "$work/$name.cross.err" || status_cross=$?
    cmp "$work/$name.native.out" "$work/$name.cross.out" || { echo "$name: outputs differ" >&2; exit 1; }
    cmp "$work/$name.native.err" "$work/$name.cross.err" || { echo "$name: messages differ" >&2; exit 1; }
    [[ $status_native == "$status_cross" ]] || { echo "$name: exit status $status_native vs $status_cross" >&2; exit 1; }
    echo "$name: $(wc -l < "$input") lines, the same output on both ($(wc -l < "$work/$name.native.out") lines, exit status $status_native)"
}

# The worked examples: both programs, and the captions of the table.
bash "$src/tests/support/worked-examples.sh" > "$work/examples.tsv"
cut -f1 "$work/examples.tsv" > "$work/examples.txt"
cut -f2 "$work/examples.tsv" > "$work/captions.txt"
[[ $(wc -l < "$work/examples.txt") -ge 20 ]] || { echo "no worked examples read from the shared table" >&2; exit 1; }
compare examples "$work/examples.txt"
cmp "$work/examples.cross.out" "$work/captions.txt" || { echo "worked examples: wrong captions on $preset" >&2; exit 1; }

# Varied amounts, a fixed seed: payroll amounts, fifth decimals, every
# bracket's edges, long digit strings, exponents over their whole range,
# the ends of the count's range, digits near the top of the extended format,
# and lines that are not amounts.
awk -v n="$lines" 'function digits(k,   s, i) { s = ""; for (i = 0; i < k; i++) s = s int(rand() * 10); return s }
function pick(lo, hi) { return lo + int(rand() * (hi - lo + 1)) }
function exponent(lo, hi,   x) { x = pick(lo, hi); return (rand() < 0.5 ? "e" : "E") (x < 0 ? "-" : (rand() < 0.5 ? "+" : "")) (x < 0 ? -x : x) }
BEGIN {
    srand(2008)
    split("15000 22500 28750 30000", bound, " ")
    for (i = 0; i < n; i++) {
        k = int(rand() * 20); sign = rand() < 0.1 ? "-" : ""
        if (k < 6)       t = pick(1000, 2000000) "." digits(pick(0, 4))
        else if (k < 8)  t = bound[pick(1, 4)] "." digits(pick(3, 6))
        else if (k < 10) t = pick(30000, 999999) "." digits(3) "5"
        else if (k < 12) t = digits(pick(1, 12)) "." digits(4) "5" digits(pick(0, 15))
        else if (k < 14) { d = digits(pick(20, 45)); p = pick(0, length(d)); t = substr(d, 1, p) "." substr(d, p + 1) (rand() < 0.5 ? exponent(-40, 40) : "") }
        else if (k < 15) t = digits(pick(1, 20)) exponent(-4999, 4999)
        else if (k < 16) t = "92233720368547" digits(pick(0, 2)) "." digits(pick(0, 25))
        else if (k < 17) t = "0." digits(pick(1, 20)) exponent(-30, 20)
        else if (k < 18) t = (rand() < 0.002 ? "1" digits(pick(4925, 4935)) "e-4920" : digits(pick(1, 4)) exponent(4890, 4999))
        else if (k < 19) t = "  " pick(15000, 40000) "." digits(4) " "
        else             t = digits(pick(0, 4)) substr("a.e+- ,x", pick(1, 8), 1) digits(pick(0, 4))
        print sign t
    }
}' > "$work/amounts.txt"
compare amounts "$work/amounts.txt"
compare amounts-comma "$work/amounts.txt" --separator ,

# A payroll file: computed with its totals (sums wider than 64 bits), and
# reconciled with a recorded column, differences and their total.
awk 'BEGIN {
    srand(27)
    print "Matricule;Nom;Salaire;IRG"
    for (i = 1; i <= 100000; i++)
        printf "%d;N%d;%d,%02d;%d,%02d\n", i, i, int(rand() * 3000000), int(rand() * 100), int(rand() * 900000), int(rand() * 100)
    print "100001;Max;922337203685477,5807;0"
}' > "$work/payroll.csv"
compare payroll-totals "$work/payroll.csv" --csv --column Salaire --totals "$work/payroll.csv"
compare payroll-check "$work/payroll.csv" --csv --column Salaire --check IRG --decimals 2 "$work/payroll.csv"
done_=$(date +%s)
echo "$preset: build $((built - start)) s, core tests $((tested - built)) s, comparisons $((done_ - tested)) s"
