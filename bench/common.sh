# Shared by the throughput benchmarks: the file of payroll amounts and medians.

# payroll_amounts N: N amounts 1 000 to 2 000 000, one a line: 60 % with
# centimes, 30 % whole, 10 % with four decimals. The generator is the
# Park-Miller one (exact in any awk's doubles), seeded with 2008, so every run
# and every awk writes the same lines.
payroll_amounts() {
    awk -v n="$1" 'BEGIN {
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
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
