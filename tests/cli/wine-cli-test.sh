#!/usr/bin/env bash
# irg2008-cli.exe under Wine against the Linux irg2008-cli on the same
# inputs: the worked examples and a million varied amounts with both
# separators, payroll files in Windows-1252 and UTF-8, a non-ASCII path, the
# user's decimal separator and language from Windows' regional settings, and
# the exit statuses.
#   wine-cli-test.sh WINDOWS_EXE LINUX_CLI [TOOLS]
# WINEPREFIX is the tests' prefix, already made. With TOOLS (the folder of
# console_read.exe and box_read.exe) and a display (Wine's consoles and boxes
# need one): the text a console shows at code pages 850 and 1252, read back
# from its screen buffer, and irg2008-paie.exe (beside WINDOWS_EXE) on a
# dropped file, its message box read and closed.
set -euo pipefail
[[ -x $2 ]] || { echo "SKIP: no Linux irg2008-cli at $2 (build the default preset first)"; exit 77; }
exe=$(realpath "$1")
linux=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/test-locale.sh"
source "$here/../support/wine-display.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
work=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && { wineserver -k 2> /dev/null; kill $xvfb; }; rm -rf "$work"' EXIT
# Consoles and boxes need a display: a private X server when there is none,
# and the prefix's server started again on it.
if [[ -n ${3:-} && -z ${DISPLAY:-} ]] && command -v Xvfb > /dev/null; then
    wine_display "$work"
fi
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# Windows' regional settings follow LANG in Wine, for the whole prefix: every
# run says which it wants.
win() { LANG=$1 LC_ALL= wine "$exe" "${@:2}"; }
same() { # name file1 file2
    if cmp -s "$2" "$3"; then echo "ok: $1"; else fail "$1 differs"; cmp "$2" "$3" | head -3 >&2 || true; fi
}

# 1. The worked examples and a million varied amounts, both separators.
bash "$here/../support/worked-examples.sh" | cut -f1 > "$work/amounts"
awk 'BEGIN {
    s = 2008
    for (i = 0; i < 1000000; i++) {
        s = (s * 16807) % 2147483647; whole = s % 3000000
        s = (s * 16807) % 2147483647; kind = s % 20
        s = (s * 16807) % 2147483647; frac = s % 100000
        if (kind < 8)        printf "%d.%02d\n", whole, frac % 100
        else if (kind < 12)  printf "%d\n", whole
        else if (kind == 12) printf "%d.%05d\n", whole, frac
        else if (kind == 13) printf "-%d.%d\n", whole, frac % 10
        else if (kind == 14) printf "%de%d\n", whole % 100, frac % 6
        else if (kind == 15) printf " %d.%04d \n", whole, frac % 10000
        else if (kind == 16) printf "%d,%02d\n", whole, frac % 100
        else if (kind == 17) printf "%d.%02d\r\n", whole, frac % 100
        else if (kind == 18) printf "%da\n", whole
        else                 printf "%d.%d.%d\n", whole, frac, kind
    }
}' >> "$work/amounts"
for sep in . ,; do
    tr . "$sep" < "$work/amounts" > "$work/in"
    LC_ALL=C "$linux" --with-amount --separator "$sep" < "$work/in" > "$work/linux.out" 2> "$work/linux.err" || true
    win C.UTF-8 --with-amount --separator "$sep" < "$work/in" > "$work/win.out" 2> "$work/win.err" || true
    same "a million amounts with '$sep'" "$work/linux.out" "$work/win.out"
    same "their messages with '$sep'" "$work/linux.err" "$work/win.err"
done

# 2. Payroll files: Windows-1252 (0xA0 groups, accents) and UTF-8, computed
# and reconciled; one under a name with an accent.
printf 'Matricule;Nom;R\xe9mun\xe9ration imposable;IRG\r\n1;B\xe9nali;45\xa0250,75;7\xa0075,23\r\n2;Amrani;18\xa0000,00;600\r\n3;Cherif;30\xa0000,01;2\xa0500,30\r\n4;Djebbar;12a;0\r\n' > "$work/Février.csv"
printf '\xef\xbb\xbfNom,Salaire,IRG\nAli,"45 250,75","7 075,23"\nB,"1 234 567,89",0\n' > "$work/utf8.csv"
for file in Février.csv utf8.csv; do
    for mode in "--csv --column 3 --totals" "--csv --column 3 --check IRG --decimals 2"; do
        [[ $file == utf8.csv ]] && mode=${mode//--column 3/--column 2}
        (cd "$work" && LC_ALL=C "$linux" $mode "$file" > linux.out 2> linux.err) || true
        (cd "$work" && win C.UTF-8 $mode "$file" > win.out 2> win.err) || true
        same "$file: $mode" "$work/linux.out" "$work/win.out"
        same "$file: $mode, messages" "$work/linux.err" "$work/win.err"
    done
done
win C.UTF-8 --csv --column 3 "Z:${work//\//\\}\\Février.csv" > "$work/win.out" 2>&1 || true
LC_ALL=C grep -q $'^1;B\xe9nali;45\xa0250,75;7\xa0075,23;7075,225' "$work/win.out" && echo "ok: a Windows path with an accent" ||
    fail "a Windows path with an accent: $(head -c 300 "$work/win.out")"

# 3. A French Windows: the comma and French messages.
locales=$work/locales
if build_test_locale "$locales" fr_FR && build_test_locale "$locales" C; then
    out=$(LOCPATH=$locales win fr_FR.UTF-8 12,5 18000,5 13.5 2>&1) || true
    expected=$'0\n600,1\n\nirg2008-cli: argument 3 : \'13.5\' n\'est pas une valeur en virgule flottante correcte.'
    [[ $out == "$expected" ]] && echo "ok: French regional settings" || fail "French regional settings: $out"
    help=$(LOCPATH=$locales win fr_FR.UTF-8 --help)
    [[ $help == "Utilisation : irg2008-cli "* ]] && echo "ok: French help" || fail "French help"
else
    echo "skip: no French locale for Wine (package locales)"
fi

# 4. A console shows characters, whatever its code page: the file's
# Windows-1252 bytes and our UTF-8 messages alike.
tools=${3:+$(realpath "$3")}
if [[ -n $tools && -n ${DISPLAY:-} ]]; then
    printf 'Nom;Salaire\r\nB\xe9nali;12\xe9\r\n' > "$work/console.csv"
    # The console wraps at its width (a space at a row's end is not kept):
    # compared without line breaks and spaces.
    expected="Nom;Salaire;IRGBénali;12é;irg2008-cli: console.csv: row 2: column 2 (Salaire): '12é' n'est pas une valeur en virgule flottante correcte."
    for cp in 850 1252; do
        shown=$(cd "$work" && LANG=C.UTF-8 LC_ALL= wine "$tools/console_read.exe" $cp "$exe" --csv --column Salaire console.csv | tr -d '\r\n ') || true
        [[ $shown == "${expected// /}" ]] && echo "ok: console at code page $cp" || fail "console at code page $cp: $shown"
    done
else
    echo "skip: console screen buffer (no test tool or no display)"
fi

# 5. Files dropped on the shortcut of irg2008-paie.exe, on a French Windows:
# each sheet beside its file, never over an existing one, none where no
# column says it is the taxable amount, and a box that tells, Windows' own
# words included.
if [[ -n $tools && -n ${DISPLAY:-} ]] && build_test_locale "$locales" fr_FR && build_test_locale "$locales" C; then
    paie="$work/Paie 2008"
    mkdir -p "$paie"
    printf 'Matricule;Nom;R\xe9mun\xe9ration imposable\r\n1;B\xe9nali;45\xa0250,75\r\n2;X;12a\r\n' > "$paie/Février.csv"
    echo "an earlier sheet" > "$paie/Février IRG.csv"
    printf 'Matricule;Nom;Indemnit\xe9 non imposable\r\n1;B\xe9nali;4000\r\n' > "$paie/Primes.csv"
    printf 'Nom;Salaire\r\nA;18000\r\n' > "$paie/Mars.csv"
    export LOCPATH=$locales
    (s=0; LANG=fr_FR.UTF-8 LC_ALL= wine "$(dirname "$exe")/irg2008-paie.exe" "Z:${paie//\//\\}\\Février.csv" \
         "Z:${paie//\//\\}\\Primes.csv" "Z:${paie//\//\\}\\Mars.csv" \
         "Z:${paie//\//\\}\\Absent.csv" || s=$?
     echo $s > "$work/paie.status") &
    dropped=$!
    box=$(LANG=fr_FR.UTF-8 LC_ALL= wine "$tools/box_read.exe" "Calcul I.R.G 2008" 60 | tr -d '\r') || true
    wait $dropped
    unset LOCPATH
    [[ $(cat "$paie/Février IRG.csv") == "an earlier sheet" ]] && echo "ok: an existing sheet is kept" ||
        fail "an existing sheet was overwritten"
    [[ $(od -An -c "$paie/Février IRG (2).csv" | tr -d ' \n') == 'Matricule;Nom;R351mun351rationimposable;IRG\r\n1;B351nali;45240250,75;7075,225\r\n2;X;12a;\r\n' ]] &&
        echo "ok: the sheet beside the dropped file" || fail "the sheet beside the dropped file"
    [[ ! -e "$paie/Primes IRG.csv" ]] && echo "ok: no sheet without a taxable column" || fail "a sheet of a non-taxable column"
    [[ $(tr -d '\r' < "$paie/Mars IRG.csv") == $'Nom;Salaire;IRG\nA;18000;600' ]] && echo "ok: every dropped file gets its sheet" ||
        fail "the third dropped file's sheet"
    [[ $box == "Février.csv : feuille « Février IRG (2).csv » écrite à côté"$'\n'"Colonne imposable : « Rémunération imposable »"$'\n'"Séparateur décimal : « , »"*$'\n'"Lignes : 2 ; non valides : 1"$'\n'"Total I.R.G : 7075,225"$'\n'*"'12a' n'est pas une valeur"*$'\n\n'"Primes.csv : aucune feuille écrite : aucune colonne ne désigne le montant imposable (colonnes : « Matricule », « Nom », « Indemnité non imposable »)"*$'\n\n'"Mars.csv : feuille « Mars IRG.csv » écrite à côté"$'\n'"Colonne imposable : « Salaire »"*$'\n\n'"Absent.csv : aucune feuille écrite : Fichier introuvable" ]] &&
        echo "ok: the box tells, in French" || fail "the box: $box"
    [[ $(cat "$work/paie.status") == 3 ]] && echo "ok: dropped files' status" || fail "dropped files' status $(cat "$work/paie.status")"
else
    echo "skip: dropped file (no test tools, display or French locale)"
fi

# 6. Exit statuses, and CR LF nowhere in the output.
status() { set +e; "$@" > /dev/null 2>&1; echo $?; set -e; }
[[ $(status win C.UTF-8 --bogus) == 2 ]] && echo "ok: usage error is 2" || fail "usage error status"
[[ $(status win C.UTF-8 --csv --column 2 Z:\\no\\such.csv) == 3 ]] && echo "ok: missing file is 3" || fail "missing file status"
set +o pipefail
yes 18000 | head -200000 | win C.UTF-8 2> "$work/err" | head -1 > /dev/null
[[ ${PIPESTATUS[2]} == 3 && ! -s $work/err ]] && echo "ok: closed pipe ends quietly with 3" ||
    fail "closed pipe: ${PIPESTATUS[*]} $(cat "$work/err")"
set -o pipefail
[[ $(win C.UTF-8 18000 | od -An -c | tr -d ' ') == '600\n' ]] && echo "ok: LF only" || fail "line ending"

# 7. The input as standard output, from a POSIX shell (a handle Wine cannot
# name) and from cmd: refused before a byte is written; another file is fine.
wexe="Z:${exe//\//\\}"
printf 'Nom;Salaire\r\nAli;50000\r\n' > "$work/f.csv"
cp "$work/f.csv" "$work/f.orig"
while IFS='|' read -r how run want; do
    set +e
    (cd "$work" && eval "$run") 2> "$work/same.err"
    got=$?
    set -e
    if [[ $want == refused ]]; then
        [[ $got == 2 ]] && cmp -s "$work/f.csv" "$work/f.orig" && grep -q 'is also standard output' "$work/same.err" &&
            echo "ok: same file refused, $how" || fail "same file, $how: status $got, $(head -c 300 "$work/same.err")"
    else
        [[ $got == 0 && $(tr -d '\r' < "$work/other.csv") == $'Nom;Salaire;IRG\nAli;50000;8500' ]] &&
            echo "ok: another file, $how" || fail "another file, $how: status $got"
    fi
    cp "$work/f.orig" "$work/f.csv"
done <<TABLE
bash >> f.csv|win C.UTF-8 --csv --column 2 f.csv >> f.csv|refused
bash < f.csv >> f.csv|win C.UTF-8 --csv --column 2 < f.csv >> f.csv|refused
cmd >> f.csv|LANG=C.UTF-8 LC_ALL= wine cmd /c "$wexe --csv --column 2 f.csv >> f.csv"|refused
bash > other.csv|win C.UTF-8 --csv --column 2 f.csv > other.csv|other
cmd > other.csv|LANG=C.UTF-8 LC_ALL= wine cmd /c "$wexe --csv --column 2 f.csv > other.csv"|other
TABLE

[[ $failures -eq 0 ]] || { echo "$failures failed" >&2; exit 1; }
