#!/usr/bin/env bash
# The Windows installers and the portable zip, built from the cross-built
# programs and tried under Wine as an office would: each MSI installed
# silently over an older version of itself, its files, Start menu shortcut
# and uninstall entry checked, the installed batch tool run, then removed with
# nothing left; both built twice to the same bytes. The zip's batch tool run
# from a folder with a space and an accent in its name.
#   windows-delivery-test.sh GUI_EXE CLI_EXE DROP_EXE VERSION [WINTOOL_EXE]
# WINEPREFIX is the tests' prefix, already made. With WINTOOL_EXE (the tool
# that reads the window from outside), the installed and unpacked windows are
# started on a private X server too, and closed.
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
if [[ -n $wintool ]] && command -v Xvfb > /dev/null; then
    wine_display "$work"
else
    wintool=
fi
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
reg_value() { # key name: the value's data, empty when there is none
    wine reg query "$1" /v "$2" /reg:64 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
# The uninstall entry of a product: Windows keeps a per-user product's under
# HKCU, Wine under HKLM like the others. The 64-bit view: with 32-bit Wine
# installed, "wine reg" is the 32-bit reg.exe.
entry() { # {product code} name
    local v
    for root in HKCU HKLM; do
        v=$(reg_value "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" "$2")
        [[ -n $v ]] && { echo "$v"; return; }
    done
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
# A test prefix may hold an earlier run's products, of any version.
remove_ours() {
    local code
    for root in HKLM HKCU; do
        wine reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s /reg:64 2> /dev/null | tr -d '\r' |
            awk '/^HKEY/ { key = $0 } /DisplayName/ && /Calcul I\.R\.G 2008/ { n = split(key, k, "\\"); print k[n] }' || true
    done | sort -u | while read -r code; do
        msi /x "$code" /qn || true
    done
}
drive=$WINEPREFIX/drive_c
user=$(wine cmd /c echo %USERNAME% 2>/dev/null | tr -d '\r')
older=0.9.0 # any version below ours

bash "$root/packaging/windows/build-msi.sh" "$older" "$gui" "$cli" "$drop" "$work/old"
bash "$root/packaging/windows/build-msi.sh" "$version" "$gui" "$cli" "$drop" "$work/unsigned"
bash "$root/packaging/windows/build-msi.sh" "$version" "$gui" "$cli" "$drop" "$work/again"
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
bash "$root/packaging/windows/build-msi.sh" "$version" "$work/signed/$(basename "$gui")" \
    "$work/signed/$(basename "$cli")" "$work/signed/$(basename "$drop")" "$work/new"
bash "$root/packaging/windows/sign.sh" "$work"/new/*.msi > /dev/null
unset IRG_SIGN_CERT IRG_SIGN_KEY
verified() { local said; said=$(osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1) && [[ $said == *Succeeded* ]]; }
for f in "$work"/signed/*.exe "$work"/new/*.msi; do
    check "$(basename "$f") carries a signature that verifies" verified "$f"
done
gui=$work/signed/$(basename "$gui") cli=$work/signed/$(basename "$cli") drop=$work/signed/$(basename "$drop")
shortcuts=$(msiinfo export "$work/new/irg2008-$version-x64.msi" Shortcut)
[[ $shortcuts == *$'\tCalcul I.R.G 2008\t'* ]] && ok "the shortcut is in the package's tables" || fail "no shortcut in the tables"

for scope in perMachine perUser; do
    suffix=$([[ $scope == perUser ]] && echo -user || true)
    if [[ $scope == perMachine ]]; then
        dir="$drive/Program Files/Calcul IRG 2008"
    else
        dir="$drive/users/$user/AppData/Local/Programs/Calcul IRG 2008"
    fi
    oldKey="{$(uuid "irg2008 $older $scope")}"
    newKey="{$(uuid "irg2008 $version $scope")}"
    remove_ours
    check "$scope: $older installs silently" msi /i "$work/old/irg2008-$older-x64$suffix.msi" /qn
    check "$scope: $older is registered" test "$(entry "$oldKey" DisplayVersion)" = "$older"
    check "$scope: $version installs over it" msi /i "$work/new/irg2008-$version-x64$suffix.msi" /qn
    check "$scope: the older version is gone" test -z "$(entry "$oldKey" DisplayName)"
    check "$scope: uninstall entry" test "$(entry "$newKey" DisplayName)|$(entry "$newKey" Publisher)|$(entry "$newKey" DisplayVersion)" = "Calcul I.R.G 2008|irg2008|$version"
    for f in irg2008.exe irg2008-cli.exe irg2008-paie.exe LICENSE.txt; do
        check "$scope: $f installed" test -f "$dir/$f"
    done
    for name in 'Calcul I.R.G 2008' 'Calcul I.R.G 2008 - fichier de paie' 'Calcul I.R.G 2008 (fichier de paie)'; do
        check "$scope: shortcut '$name'" test -n "$(find "$drive" -name "$name.lnk")"
    done
    check "$scope: the installed batch tool runs" test "$(wine "$dir/irg2008-cli.exe" 18000 | tr -d '\r')" = 600
    check "$scope: the installed window runs${wintool:+ and closes}" window_runs "$dir/irg2008.exe"
    check "$scope: uninstalls silently" msi /x "$work/new/irg2008-$version-x64$suffix.msi" /qn
    check "$scope: no program folder left" test ! -e "$dir"
    check "$scope: no shortcut left" test -z "$(find "$drive" -name 'Calcul I.R.G 2008*.lnk')"
    check "$scope: no uninstall entry left" test -z "$(entry "$newKey" DisplayName)"
    check "$scope: no registry key left" test -z "$(reg_value 'HKCU\Software\irg2008\Calcul IRG 2008' StartMenu)$(reg_value 'HKCU\Software\irg2008\Calcul IRG 2008' SendTo)"
done

# The portable zip, unpacked where a clerk would put it.
bash "$root/packaging/windows/build-zip.sh" "$version" "$gui" "$cli" "$drop" "$work/zip"
bash "$root/packaging/windows/build-zip.sh" "$version" "$gui" "$cli" "$drop" "$work/zip2"
check "the zip built twice is the same bytes" cmp -s "$work/zip/irg2008-$version-windows-x64.zip" "$work/zip2/irg2008-$version-windows-x64.zip"
folder="$drive/Paie Février 2008"
rm -rf "$folder"
mkdir -p "$folder"
(cd "$folder" && python3 -m zipfile -e "$work/zip/irg2008-$version-windows-x64.zip" .)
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
