#!/usr/bin/env bash
# The Windows installers and the portable zip of the programs' architecture
# (x64: per machine and per user; x86: per machine), built from the
# cross-built programs and tried under Wine as an office would: each MSI
# installed silently over an older version of itself, its files, Start menu
# shortcuts, Explorer's verb on .csv files and uninstall entry checked, the
# installed batch tool run, an older version refused, then removed with
# nothing left; both scopes installed side by side and removed; each built
# twice to the same bytes. The zip's batch tool run from a folder with a space
# and an accent in its name.
#   windows-delivery-test.sh GUI_EXE CLI_EXE DROP_EXE VERSION [WINTOOL_EXE [BOX_READ_EXE]]
# WINEPREFIX is the tests' prefix, already made. With WINTOOL_EXE (the tool
# that reads the window from outside), the installed and unpacked windows are
# started on a private X server too, and closed; with BOX_READ_EXE too, the
# verb's command is run on a payroll file and its box read.
set -euo pipefail
gui=$(realpath "$1") cli=$(realpath "$2") drop=$(realpath "$3") version=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
source "$here/../support/wine-display.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d" LANG=C.UTF-8 LC_ALL=
work=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && { wineserver -k 2> /dev/null; kill $xvfb; }; rm -rf "$work"' EXIT
wintool=${5:+$(realpath "$5")}
boxread=${6:+$(realpath "$6")}
if [[ -n $wintool ]] && command -v Xvfb > /dev/null; then
    wine_display "$work"
else
    wintool= boxread=
fi
arch=x64 scopes=(perMachine perUser)
[[ $(file -b "$gui") == "PE32 "* ]] && arch=x86 scopes=(perMachine)
# window_runs EXE: the window comes, and closes with status 0.
window_runs() {
    [[ -n $wintool ]] || return 0
    local app status=0
    (cd "$(dirname "$1")" && wine "$(basename "$1")") > /dev/null 2>&1 &
    app=$!
    wine "$wintool" wait 30 > /dev/null 2>&1 || { kill $app; return 1; }
    wine "$wintool" close-form > /dev/null 2>&1
    wait $app || status=$?
    return $status
}
failures=0
ok() { echo "ok: $*"; }
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then ok "$what"; else fail "$what"; fi; }
uuid() { python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.NAMESPACE_URL, sys.argv[1])).upper())' "$1"; }
# The registry as the package's programs see it (64- or 32-bit; with Wine's
# 32-bit loader installed, reg.exe alone would be the 32-bit one), its text
# from the console's code page (437 under C.UTF-8).
[[ $arch == x64 ]] && view=/reg:64 || view=/reg:32
reg_query() { wine reg query "$@" $view 2> /dev/null | tr -d '\r' | iconv -f CP437 -t UTF-8; }
reg_value() { # key name: the value's data, empty when there is none
    reg_query "$1" /v "$2" | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
reg_default() { # key: its default value's data
    reg_query "$1" /ve | awk '$0 ~ /REG_SZ/ { sub(/^ *[^ ]+ +REG_SZ +/, ""); print }'
}
# The uninstall entry of a product: Windows keeps a per-user product's under
# HKCU, Wine under HKLM like the others.
entry() { # {product code} name
    local v
    for root in HKCU HKLM; do
        v=$(reg_value "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" "$2")
        [[ -n $v ]] && { echo "$v"; return; }
    done
    return 0
}
# msiexec, again while another installation is still finishing (1618, as on
# Windows right after one).
msi() {
    local status
    for _ in 1 2 3 4 5; do
        status=0
        wine msiexec "$@" > /dev/null 2>&1 || status=$?
        [[ $status -ne 1618 ]] && break
        sleep 2
    done
    [[ $status -eq 0 ]] || echo "msiexec $*: status $status" >&2
    return $status
}
msi_status() { local status=0; msi "$@" 2> /dev/null || status=$?; echo $status; }
# A test prefix may hold an earlier run's products, of any version.
remove_ours() {
    local code
    for root in HKLM HKCU; do
        reg_query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s |
            awk '/^HKEY/ { key = $0 } /DisplayName/ && /Calcul I\.R\.G 2008/ { n = split(key, k, "\\"); print k[n] }' || true
    done | sort -u | while read -r code; do
        msi /x "$code" /qn || true
    done
}
drive=$WINEPREFIX/drive_c
user=$(wine cmd /c echo %USERNAME% 2>/dev/null | tr -d '\r')
older=0.9.0 # any version below ours

msis() { bash "$root/packaging/windows/build-msi.sh" $arch "$@"; }
msis "$older" "$gui" "$cli" "$drop" "$work/old"
msis "$version" "$gui" "$cli" "$drop" "$work/unsigned"
msis "$version" "$gui" "$cli" "$drop" "$work/again"
for f in "$work"/unsigned/*.msi; do
    check "$(basename "$f") built twice is the same bytes" cmp -s "$f" "$work/again/$(basename "$f")"
done

# Signed as a release is, with a throw-away certificate made here: the
# programs, then the installers made of them; the signed ones are installed.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=irg2008 test signing" \
    -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/cert.pem" 2> /dev/null
mkdir -p "$work/signed"
cp "$gui" "$cli" "$drop" "$work/signed/"
export IRG_SIGN_CERT=$work/cert.pem IRG_SIGN_KEY=$work/key.pem
bash "$root/packaging/windows/sign.sh" "$work"/signed/*.exe > /dev/null
msis "$version" "$work/signed/$(basename "$gui")" "$work/signed/$(basename "$cli")" "$work/signed/$(basename "$drop")" "$work/new"
bash "$root/packaging/windows/sign.sh" "$work"/new/*.msi > /dev/null
unset IRG_SIGN_CERT IRG_SIGN_KEY
verified() { local said; said=$(osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1) && [[ $said == *Succeeded* ]]; }
for f in "$work"/signed/*.exe "$work"/new/*.msi; do
    check "$(basename "$f") carries a signature that verifies" verified "$f"
done
gui=$work/signed/$(basename "$gui") cli=$work/signed/$(basename "$cli") drop=$work/signed/$(basename "$drop")
# What inventories read in the tables: each program's version.
fileVersion=$(python3 -c 'import sys; print(".".join(sys.argv[1].split(".") + ["0"]))' "$version")
files=$(msiinfo export "$work/new/irg2008-$version-$arch.msi" File | tr -d '\r')
for f in irg2008.exe irg2008-cli.exe irg2008-paie.exe; do
    check "$f: its version in the File table" grep -qP "\t$f\t[0-9]+\t$fileVersion\t" <<< "$files"
done

# The component rules, from the tables (no ICE validation runs here): no
# component code shared by two packages; in the per-user package every
# component keyed on a value of HKCU (ICE38) and a RemoveFile row for each
# folder it makes in the profile (ICE64); the per-machine Start menu keyed
# in HKLM (ICE57).
table() { msiinfo export "$1" "$2" | tail -n +4 | tr -d '\r'; }
keyed_in() { # msi component: the root of the registry row its key path names (1 HKCU, 2 HKLM)
    local key
    key=$(table "$1" Component | awk -F '\t' -v c="$2" '$1 == c { print $6 }')
    table "$1" Registry | awk -F '\t' -v k="$key" '$1 == k { print $2 }'
}
machineMsi=$work/unsigned/irg2008-$version-$arch.msi
check "per machine: the Start menu keyed in HKLM" test "$(keyed_in "$machineMsi" StartMenu)" = 2
check "per machine: the verb in HKLM" test "$(keyed_in "$machineMsi" CsvVerb)" = 2
check "per machine: no Send to" test -z "$(table "$machineMsi" Shortcut | grep SendTo)"
if [[ $arch == x64 ]]; then
    userMsi=$work/unsigned/irg2008-$version-x64-user.msi
    check "no component code in both x64 packages" test -z "$(comm -12 <(table "$machineMsi" Component | cut -f2 | sort) \
        <(table "$userMsi" Component | cut -f2 | sort))"
    for c in $(table "$userMsi" Component | cut -f1); do
        check "per user: $c keyed on a value of HKCU" test "$(keyed_in "$userMsi" $c)" = 1
    done
    for d in UserPrograms INSTALLDIR; do
        check "per user: $d removed with the last component" test -n "$(table "$userMsi" RemoveFile | awk -F '\t' -v d=$d '$4 == d')"
    done
fi

machineDir="$drive/Program Files/Calcul IRG 2008"
[[ $arch == x86 && -d "$drive/Program Files (x86)" ]] && machineDir="$drive/Program Files (x86)/Calcul IRG 2008"
userPrograms="$drive/users/$user/AppData/Local/Programs"
hadPrograms=$([[ -d $userPrograms ]] && echo yes || echo no)
verbKey='Software\Classes\SystemFileAssociations\.csv\shell\irg2008.paie'
windows_path() { winepath -w "$1" 2> /dev/null | tr -d '\r'; }
dir_of() { [[ $1 == perMachine ]] && echo "$machineDir" || echo "$userPrograms/Calcul IRG 2008"; }
hive_of() { [[ $1 == perMachine ]] && echo HKLM || echo HKCU; }
msi_of() { echo "$1/irg2008-$2-$arch$([[ $3 == perUser ]] && echo -user || true).msi"; }
# verb_runs SCOPE: the verb's registered command, run on a payroll file as
# Explorer would: the sheet beside it, and its box.
verb_runs() {
    [[ -n $boxread ]] || return 0
    local command exe box status=0
    command=$(reg_default "$(hive_of "$1")\\$verbKey\\command")
    exe=${command#\"}
    exe=${exe%%\"*}
    [[ $command == "\"$exe\" \"%1\"" ]] || { echo "the verb's command: $command" >&2; return 1; }
    mkdir -p "$work/verb"
    rm -f "$work/verb/"*
    printf 'Nom;Salaire\r\nA;18000\r\n' > "$work/verb/paie.csv"
    (wine "$exe" "$(windows_path "$work/verb/paie.csv")" > /dev/null 2>&1 || true) &
    local run=$!
    box=$(wine "$boxread" "Calcul I.R.G 2008" 60 2> /dev/null | tr -d '\r') || status=1
    wait $run
    [[ $status -eq 0 && $box == *"paie IRG.csv"* ]] || { echo "the box: $box" >&2; return 1; }
    [[ $(tr -d '\r' < "$work/verb/paie IRG.csv") == $'Nom;Salaire;IRG\nA;18000;600' ]]
}

for scope in "${scopes[@]}"; do
    dir=$(dir_of $scope) hive=$(hive_of $scope)
    oldKey="{$(uuid "irg2008 $older $scope $arch")}"
    newKey="{$(uuid "irg2008 $version $scope $arch")}"
    remove_ours
    check "$scope: $older installs silently" msi /i "$(msi_of "$work/old" $older $scope)" /qn
    check "$scope: $older is registered" test "$(entry "$oldKey" DisplayVersion)" = "$older"
    check "$scope: $version installs over it" msi /i "$(msi_of "$work/new" $version $scope)" /qn
    check "$scope: the older version is gone" test -z "$(entry "$oldKey" DisplayName)"
    check "$scope: uninstall entry" test "$(entry "$newKey" DisplayName)|$(entry "$newKey" Publisher)|$(entry "$newKey" DisplayVersion)" = "Calcul I.R.G 2008|irg2008|$version"
    location=$(entry "$newKey" InstallLocation)
    check "$scope: the uninstall entry's install location" test "${location%\\}" = "$(windows_path "$dir")"
    check "$scope: the uninstall entry's comments" test -n "$(entry "$newKey" Comments)"
    for f in irg2008.exe irg2008-cli.exe irg2008-paie.exe LICENSE.txt LISEZMOI.txt; do
        check "$scope: $f installed" test -f "$dir/$f"
    done
    check "$scope: LICENSE.txt has CR LF line ends" test "$(grep -c $'\r$' "$dir/LICENSE.txt")" = "$(wc -l < "$dir/LICENSE.txt")"
    shortcuts=('Calcul I.R.G 2008' 'Calcul I.R.G 2008 - fichier de paie')
    [[ $scope == perUser ]] && shortcuts+=('Calcul I.R.G 2008 (fichier de paie)')
    for name in "${shortcuts[@]}"; do
        check "$scope: shortcut '$name'" test -n "$(find "$drive" -name "$name.lnk")"
    done
    [[ $scope == perMachine ]] &&
        check "$scope: no 'Send to' shortcut (it would be the installing account's only)" \
            test -z "$(find "$drive" -name 'Calcul I.R.G 2008 (fichier de paie).lnk')"
    check "$scope: Explorer's verb on .csv files, in $hive" \
        test "$(reg_default "$hive\\$verbKey")" = "Calculer l'I.R.G (barème 2008)"
    check "$scope: the verb runs the installed irg2008-paie.exe on the file" test "$(reg_default "$hive\\$verbKey\\command")" = \
        "\"$(windows_path "$dir")\\irg2008-paie.exe\" \"%1\""
    check "$scope: the verb's command computes the file's sheet${boxread:+ and tells}" verb_runs $scope
    check "$scope: the installed batch tool runs" test "$(wine "$dir/irg2008-cli.exe" 18000 | tr -d '\r')" = 600
    check "$scope: the installed window runs${wintool:+ and closes}" window_runs "$dir/irg2008.exe"
    # Windows answers a refused launch condition with 1603, Wine 8 with 67.
    check "$scope: an older version over it is refused" test "$(msi_status /i "$(msi_of "$work/old" $older $scope)" /qn)" != 0
    check "$scope: ... and $version stays" test "$(entry "$newKey" DisplayVersion)" = "$version" -a -f "$dir/irg2008.exe"
    check "$scope: uninstalls silently" msi /x "$(msi_of "$work/new" $version $scope)" /qn
    check "$scope: no program folder left" test ! -e "$dir"
    check "$scope: no shortcut left" test -z "$(find "$drive" -name 'Calcul I.R.G 2008*.lnk')"
    check "$scope: no uninstall entry left" test -z "$(entry "$newKey" DisplayName)"
    check "$scope: no verb left" test -z "$(reg_default "$hive\\$verbKey\\command")"
    check "$scope: no registry value left" test -z "$(reg_query "$hive\\Software\\irg2008\\Calcul IRG 2008" | grep REG_)"
done
[[ $hadPrograms == no ]] && check "no Programs folder left in the profile" test ! -e "$userPrograms"

# Both scopes at once (each its own component codes): each removed leaves
# the other whole, and both removed leave nothing.
if [[ ${#scopes[@]} -eq 2 ]]; then
    for scope in "${scopes[@]}"; do check "both: $scope installs" msi /i "$(msi_of "$work/new" $version $scope)" /qn; done
    check "both: the per-machine one removed" msi /x "$(msi_of "$work/new" $version perMachine)" /qn
    check "both: the per-user one's programs stay" test -f "$(dir_of perUser)/irg2008.exe" -a -f "$(dir_of perUser)/LICENSE.txt"
    check "both: the per-user one's verb stays" test -n "$(reg_default "HKCU\\$verbKey\\command")"
    check "both: the per-user one removed" msi /x "$(msi_of "$work/new" $version perUser)" /qn
    for scope in "${scopes[@]}"; do
        check "both: no $scope folder left" test ! -e "$(dir_of $scope)"
        check "both: no $scope verb left" test -z "$(reg_default "$(hive_of $scope)\\$verbKey\\command")"
    done
fi

# The portable zip, unpacked where a clerk would put it.
zip=irg2008-$version-windows-$arch.zip
bash "$root/packaging/windows/build-zip.sh" $arch "$version" "$gui" "$cli" "$drop" "$work/zip"
bash "$root/packaging/windows/build-zip.sh" $arch "$version" "$gui" "$cli" "$drop" "$work/zip2"
check "the zip built twice is the same bytes" cmp -s "$work/zip/$zip" "$work/zip2/$zip"
folder="$drive/Paie Février 2008"
rm -rf "$folder"
mkdir -p "$folder"
(cd "$folder" && python3 -m zipfile -e "$work/zip/$zip" .)
for f in irg2008.exe irg2008-cli.exe irg2008-paie.exe LICENSE.txt LISEZMOI.txt; do
    check "zip: $f" test -f "$folder/irg2008-$version/$f"
done
printf 'Nom;Salaire\r\nA;18\xa0000\r\n' > "$folder/paie.csv"
check "zip: the batch tool runs from a folder with a space and an accent" \
    test "$(cd "$folder" && wine "irg2008-$version/irg2008-cli.exe" --csv --column Salaire paie.csv | od -An -c | tr -d ' \n')" = \
    'Nom;Salaire;IRG\r\nA;18240000;600\r\n'
check "zip: the window runs from there${wintool:+ and closes}" window_runs "$folder/irg2008-$version/irg2008.exe"
rm -rf "$folder"

[[ $failures -eq 0 ]] || { echo "$failures failed" >&2; exit 1; }
