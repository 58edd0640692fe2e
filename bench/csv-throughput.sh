#!/usr/bin/env bash
# irg2008-cli --csv on a payroll sheet as spreadsheets export it, against cat
# of the same file (the I/O floor), mawk and Miller doing comparable work, and
# optionally a second build of the tool, in one interleaved run.
#
# The sheet, written here from a fixed seed (the same bytes on every run):
#   Matricule;Nom et prénom;Salaire imposable;IRG retenu
# accented names, 70 % of them quoted, some holding ';' or '""'; amounts
# grouped by U+00A0 with comma decimals, 10 % of them quoted, 0.1 % not an
# amount; the recorded tax (the tool's own, to the centime) grouped the same
# way, one row in a thousand a centime off. Once in UTF-8 with LF, once in
# Windows-1252 with CR LF.
#
# Each round runs cat and the builds once on each file, in compute mode and in
# --check "IRG retenu" --decimals 2, the two builds in alternate order, and in
# its first 3 rounds mawk and Miller as well (they are the slow ones; Miller
# only on 10^6 rows: on 10^7 it takes minutes a run and gigabytes, unless
# MILLER_10M=1). At the end the medians of elapsed and CPU time (user +
# system: the figure that holds on a busy machine), rows a second of CPU, the
# largest resident memory, and the ratios. Before timing, each build's results
# are checked against what the sheet holds (rows, rows that differ, rows not
# valid).
#
# mawk and Miller: the amount is the second field from the end (mawk splits
# on every ';' and knows no quotes; Miller reads the quotes), all but digits
# and the comma dropped, times 0.2 written to the centime; their check counts
# the rows where that differs from the recorded figure and writes the count.
#
#   bash bench/csv-throughput.sh [--quick] [--rounds N] [--rows N] [--instructions] [CLI]
#   OLD=DIR bash bench/csv-throughput.sh ...
# CLI: build/default/cli/irg2008-cli unless given. Without --quick or --rows,
# 10^6 rows (9 rounds) then 10^7 rows (5 rounds); --quick: 10^6 only.
# OLD: the second build, a build folder (DIR/cli/irg2008-cli), a folder
# holding irg2008-cli, or the program itself.
# --instructions: also the instructions a row of each build under callgrind
# (valgrind) on 10^6 rows (or those of --rows), in both encodings and both
# modes, less the start-up: steady on a busy machine, where times drift.
set -euo pipefail
source "$(dirname "$0")/common.sh"

quick=0 rounds= rows= instructions=0 cli=build/default/cli/irg2008-cli
while (( $# )); do
    case $1 in
        --quick) quick=1 ;;
        --rounds) rounds=$2; shift ;;
        --rows) rows=$2; shift ;;
        --instructions) instructions=1 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) cli=$1 ;;
    esac
    shift
done
[[ -x $cli ]] || { echo "no executable $cli (build first)" >&2; exit 2; }
cli=$(readlink -f "$cli")
old=$(old_program irg2008-cli)
need mawk; need mlr miller; need /usr/bin/time time; need iconv libc-bin
(( instructions )) && need valgrind

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

# Names in UTF-8; the Windows-1252 copy of the list comes from iconv.
cat > "$work/surnames" <<'EOF'
Benali
Amrani
Chérif
Boumédiène
Hadj-Aïssa
Belkacem
Saïdi
Mérabet
Ould Ali
Kaci
Zerrouki
Bensaïd
Lahlou
Brahimi
Ferhat
Touati
Djebbar
Mokrane
Haddad
Aït Ahmed
Bélaïd
Chabane
Guendouz
Rahmani
EOF
cat > "$work/firstnames" <<'EOF'
Karim
Yacine
Fatima
Leïla
Nadia
Rachid
Méziane
Zoé
Hélène
Ahmed
Amina
Samir
Lyès
Noël
Inès
Sofiane
Réda
Yasmine
Chérifa
Aïcha
Farès
Anaïs
Kheïra
Hocine
EOF
for f in surnames firstnames; do iconv -f UTF-8 -t WINDOWS-1252 "$work/$f" > "$work/$f.1252"; done

# sheets N: writes $work/N.utf8.csv, $work/N.1252.csv and $work/N.counts
# ("DIFFER NOT_VALID").
sheets() {
    local n=$1
    # Amounts from 5 000 to about 400 000, nine in ten with centimes; the
    # recorded tax is the tool's own, to the centime.
    mawk -v n="$n" 'BEGIN {
        s = 2008
        for (i = 1; i <= n; i++) {
            s = (s * 16807) % 2147483647; whole = 5000 + s % 95000
            s = (s * 16807) % 2147483647; if (s % 4 == 0) whole += s % 300000
            s = (s * 16807) % 2147483647
            if (s % 10) printf "%d;%d.%02d\n", i, whole, int(s / 10) % 100; else printf "%d;%d\n", i, whole
        }
    }' | "$cli" --csv --no-header --delimiter ';' --column 2 --decimals 2 --separator . > "$work/plain"
    mawk -F';' -v u="$work/$n.utf8.csv" -v w="$work/$n.1252.csv" -v counts="$work/$n.counts" \
         -v sn="$work/surnames" -v fn="$work/firstnames" '
    function next_random() { s = (s * 16807) % 2147483647; return s }
    # 1234567.89 as 1<g>234<g>567,89
    function grouped(v, g,   whole, frac, out) {
        whole = v; frac = ""
        if (index(v, ".")) { whole = substr(v, 1, index(v, ".") - 1); frac = "," substr(v, index(v, ".") + 1) }
        out = ""
        while (length(whole) > 3) { out = g substr(whole, length(whole) - 2) out; whole = substr(whole, 1, length(whole) - 3) }
        return whole out frac
    }
    function quoted(v) { gsub(/"/, "\"\"", v); return "\"" v "\"" }
    function row(file, nb, eol, sur, first,   name, amount, tax) {
        if (kind < 4)      name = sur "; " first
        else if (kind < 6) name = sur " \"" first "\""
        else               name = sur " " first
        if (kind < 6 || quote) name = quoted(name)
        amount = bad ? badtext[bad] : grouped($2, nb)
        if (quote_amount) amount = quoted(amount)
        tax = grouped(recorded, nb)
        printf "%s;%s;%s;%s%s", $1, name, amount, tax, eol > file
    }
    BEGIN {
        s = 1957
        while ((getline line < sn) > 0) sur[++ns] = line
        while ((getline line < (sn ".1252")) > 0) sur1252[++ns1252] = line
        while ((getline line < fn) > 0) first[++nf] = line
        while ((getline line < (fn ".1252")) > 0) first1252[++nf1252] = line
        badtext[1] = "#VALEUR!"; badtext[2] = "12 5OO,00"
        printf "Matricule;Nom et pr\303\251nom;Salaire imposable;IRG retenu\n" > u
        printf "Matricule;Nom et pr\351nom;Salaire imposable;IRG retenu\r\n" > w
    }
    {
        a = 1 + next_random() % ns; b = 1 + next_random() % nf
        kind = next_random() % 100          # 4 % hold ";", 2 % quotes
        quote = next_random() % 100 < 68    # with those, 70 % quoted
        quote_amount = next_random() % 10 == 0
        bad = next_random() % 1000 == 0 ? 1 + next_random() % 2 : 0
        recorded = $3
        if (!bad && next_random() % 1000 == 0) {
            # a centime off, the last digit up (or down from 9)
            d = substr(recorded, length(recorded)) + 0
            recorded = substr(recorded, 1, length(recorded) - 1) (d == 9 ? 8 : d + 1)
            differ++
        }
        not_valid += bad != 0
        row(u, "\302\240", "\n", sur[a], first[b])
        row(w, "\240", "\r\n", sur1252[a], first1252[b])
    }
    END { print differ + 0, not_valid + 0 > counts }' "$work/plain"
    rm -f "$work/plain"
}

# The commands of one program on one file: CMD=(...) and the record
# separator of the file in RS_ (for mawk).
mawk_compute='NR == 1 { print $0 ";IRG"; next }
    { a = $(NF - 1); gsub(/[^0-9,]/, "", a); sub(/,/, ".", a); printf "%s;%.2f%s", $0, a * 0.2, ORS }'
mawk_check='NR == 1 { next }
    { a = $(NF - 1); gsub(/[^0-9,]/, "", a); sub(/,/, ".", a)
      r = $NF; gsub(/[^0-9,]/, "", r); sub(/,/, ".", r)
      if (sprintf("%.2f", a * 0.2) != sprintf("%.2f", r)) d++ }
    END { printf "%d rows checked, %d differ%s", NR - 1, d, ORS }'
mlr_compute='$IRG = fmtnum(float(sub(gsub($[[[3]]], "[^0-9,]", ""), ",", ".")) * 0.2, "%.2f")'
mlr_check='a = sub(gsub($[[[3]]], "[^0-9,]", ""), ",", "."); r = sub(gsub($[[[4]]], "[^0-9,]", ""), ",", ".");
    if (a == "" || fmtnum(float(a) * 0.2, "%.2f") != fmtnum(float(r), "%.2f")) { @differ += 1 }
    end { emit @differ }'
command_of() { # PROGRAM ENCODING MODE FILE
    local eol='\n'
    [[ $2 == 1252 ]] && eol='\r\n'
    case $1:$3 in
        cat:*) CMD=(cat "$4") ;;
        new:compute) CMD=("$cli" --csv --column 'Salaire imposable' "$4") ;;
        old:compute) CMD=("$old" --csv --column 'Salaire imposable' "$4") ;;
        new:check) CMD=("$cli" --csv --column 'Salaire imposable' --check 'IRG retenu' --decimals 2 "$4") ;;
        old:check) CMD=("$old" --csv --column 'Salaire imposable' --check 'IRG retenu' --decimals 2 "$4") ;;
        mawk:compute) CMD=(mawk -F';' -v RS="$eol" -v ORS="$eol" "$mawk_compute" "$4") ;;
        mawk:check) CMD=(mawk -F';' -v RS="$eol" -v ORS="$eol" "$mawk_check" "$4") ;;
        mlr:compute) CMD=(mlr --icsv --ocsv --fs ';' put "$mlr_compute" "$4") ;;
        mlr:check) CMD=(mlr --icsv --ocsv --fs ';' put -q "$mlr_check" "$4") ;;
    esac
}

# verify BUILD N: the build's results on both sheets of N rows are what they hold.
verify() {
    local prog=$1 n=$2 enc differ not_valid agree got
    read -r differ not_valid < "$work/$n.counts"
    agree=$((n - differ - not_valid))
    for enc in utf8 1252; do
        command_of "$prog" "$enc" compute "$work/$n.$enc.csv"
        measure "$work/out" "${CMD[@]}" > /dev/null
        got=$(wc -l < "$work/out")
        [[ $got -eq $((n + 1)) ]] || { echo "$prog: compute wrote $got lines of $((n + 1)) ($enc)" >&2; exit 1; }
        got=$(wc -l < "$work/err")
        [[ $got -eq $not_valid ]] || { echo "$prog: $got messages for $not_valid rows not valid ($enc)" >&2; head -3 "$work/err" >&2; exit 1; }
        command_of "$prog" "$enc" check "$work/$n.$enc.csv"
        measure "$work/out" "${CMD[@]}" > /dev/null
        # The summary as builds since the reconcile report write it, or as
        # earlier ones did (an OLD build).
        got=$(grep -E '^([0-9]+ )?rows checked: ' "$work/out" | tr -d '\r')
        [[ $got == "rows checked: $n, agree: $agree, differ: $differ, no recorded figure: 0, not valid: $not_valid" ||
           $got == "$n rows checked: $agree agree, $differ differ, $not_valid not valid" ]] ||
            { echo "$prog: reconcile says \"$got\", the sheet holds $agree agree, $differ differ, $not_valid not valid ($enc)" >&2; exit 1; }
    done
}

# bench N ROUNDS: one interleaved run on N rows.
bench() {
    local n=$1 rounds=$2 r enc mode prog builds beside="mawk mlr" t c m key
    (( n > 1000000 )) && [[ ${MILLER_10M:-0} != 1 ]] && beside=mawk
    sheets "$n"
    verify new "$n"
    [[ -n $old ]] && verify old "$n"
    echo
    echo "$n rows: UTF-8 $(stat -c %s "$work/$n.utf8.csv") bytes, Windows-1252 $(stat -c %s "$work/$n.1252.csv") bytes;" \
         "$rounds rounds interleaved ($beside: the first 3); new: $cli${old:+; old: $old}"
    declare -A cpus times rss
    for ((r = 1; r <= rounds; r++)); do
        builds="new${old:+ old}"
        (( r % 2 == 0 )) && [[ -n $old ]] && builds="old new"
        for enc in utf8 1252; do
            for mode in cat compute check; do
                for prog in $([[ $mode == cat ]] && echo cat || echo "$builds$( (( r <= 3 )) && echo " $beside")"); do
                    command_of "$prog" "$enc" "$mode" "$work/$n.$enc.csv"
                    measure "$work/out" "${CMD[@]}" > "$work/measured"
                    read -r t c m < "$work/measured"
                    key=$enc:$mode:$prog
                    times[$key]+="$t "; cpus[$key]+="$c "
                    rss[$key]=$(( ${rss[$key]:-0} > m ? ${rss[$key]:-0} : m ))
                done
            done
        done
        printf '.'
    done
    echo
    printf '%-22s %9s %9s %13s %13s %9s\n' "medians" "elapsed s" "CPU s" "M rows/s CPU" "M rows/s el." "max RSS"
    declare -A cpu
    for enc in utf8 1252; do
        for mode in cat compute check; do
            for prog in $([[ $mode == cat ]] && echo cat || echo "new${old:+ old} $beside"); do
                key=$enc:$mode:$prog
                t=$(printf '%s\n' ${times[$key]} | median)
                c=$(printf '%s\n' ${cpus[$key]} | median)
                cpu[$key]=$c
                mawk -v k="$enc $mode $prog" -v n="$n" -v t="$t" -v c="$c" -v m="${rss[$key]}" 'BEGIN {
                    sub(/^utf8/, "UTF-8", k); sub(/^1252/, "W-1252", k); sub(/ cat cat$/, " cat", k)
                    printf "%-22s %9.3f %9.3f %13.2f %13.2f %6.1f MB\n", k, t, c, (c > 0 ? n / c / 1e6 : 0), n / t / 1e6, m / 1024 }'
            done
        done
    done
    echo "ratios of CPU time (x the speed: higher is faster for the tool):"
    for enc in utf8 1252; do
        for mode in compute check; do
            mawk -v k="$enc $mode" -v cat="${cpu[$enc:cat:cat]}" -v new="${cpu[$enc:$mode:new]}" -v old="${cpu[$enc:$mode:old]:-}" \
                 -v mw="${cpu[$enc:$mode:mawk]}" -v ml="${cpu[$enc:$mode:mlr]:-}" 'BEGIN {
                sub(/^utf8/, "UTF-8", k); sub(/^1252/, "W-1252", k)
                line = sprintf("  %-15s new costs %5.1fx cat; %5.1fx the speed of mawk", k, new / cat, mw / new)
                if (ml != "") line = line sprintf(", %5.1fx of Miller", ml / new)
                if (old != "") line = line sprintf("; %.3fx the speed of old", old / new)
                print line }'
        done
    done
}

# instructions N: callgrind's count a row of each build, each file, each
# mode, less that of the same run on the header alone (the start-up).
instructions() {
    local n=$1 enc mode prog total base
    [[ -f $work/$n.counts ]] || { sheets "$n"; verify new "$n"; }
    count() { # FILE: instructions of CMD with FILE for its last argument
        valgrind --tool=callgrind --callgrind-out-file=/dev/null "${CMD[@]:0:${#CMD[@]}-1}" "$1" > /dev/null 2> "$work/callgrind" || (( $? == 1 ))
        sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$work/callgrind" | grep . ||
            { echo "no count from callgrind" >&2; tail -5 "$work/callgrind" >&2; exit 1; }
    }
    echo
    echo "instructions a row (callgrind, $n rows, less the run on the header alone):"
    for enc in utf8 1252; do
        head -1 "$work/$n.$enc.csv" > "$work/header.$enc.csv"
        for mode in compute check; do
            for prog in new${old:+ old}; do
                command_of "$prog" "$enc" "$mode" "$work/$n.$enc.csv"
                total=$(count "$work/$n.$enc.csv")
                base=$(count "$work/header.$enc.csv")
                mawk -v k="$enc $mode $prog" -v t="$total" -v b="$base" -v n="$n" 'BEGIN {
                    sub(/^utf8/, "UTF-8", k); sub(/^1252/, "W-1252", k)
                    printf "  %-22s %8.0f  (%.0f in all, %.0f for the header alone)\n", k, (t - b) / n, t, b }'
            done
        done
    done
}

if [[ -n $rows ]]; then
    bench "$rows" "${rounds:-5}"
    if (( instructions )); then instructions "$rows"; fi
else
    bench 1000000 "${rounds:-9}"
    if (( instructions )); then instructions 1000000; fi
    if (( ! quick )); then rm -f "$work"/1000000.*; bench 10000000 "${rounds:-5}"; fi
fi
