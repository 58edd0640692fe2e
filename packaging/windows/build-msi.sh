#!/usr/bin/env bash
# Builds the two Windows installers from the two programs, reproducibly:
#   build-msi.sh VERSION GUI_EXE CLI_EXE DROP_EXE OUTDIR
# writes OUTDIR/irg2008-VERSION-x64.msi (per machine, Program Files) and
# OUTDIR/irg2008-VERSION-x64-user.msi (per user, no administrator rights).
# The product code comes from the version and the scope, the package code from
# the version, the scope and the bytes put in; the time stamps from
# SOURCE_DATE_EPOCH (default: the last entry of debian/changelog). Needs wixl,
# msibuild (msitools) and faketime.
set -euo pipefail
version=$1 gui=$(realpath "$2") cli=$(realpath "$3") drop=$(realpath "$4")
mkdir -p "$5"
out=$(realpath "$5")
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' "$root/debian/changelog" | head -1)" +%s)
fi
stamp=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')
uuid() { python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.NAMESPACE_URL, sys.argv[1])).upper())' "$1"; }

# wixl wants the files by relative names.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$gui" "$stage/irg2008.exe"
cp "$cli" "$stage/irg2008-cli.exe"
cp "$drop" "$stage/irg2008-paie.exe"
cp "$root/app/MAINICON.ico" "$stage/irg2008.ico"
cp "$root/LICENSE" "$stage/LICENSE.txt"
touch -d "@$SOURCE_DATE_EPOCH" "$stage"/* # the cabinet keeps each file's time
content=$(cd "$stage" && sha256sum irg2008.exe irg2008-cli.exe irg2008-paie.exe irg2008.ico LICENSE.txt | sha256sum | cut -c1-64)
for scope in perMachine perUser; do
    name=irg2008-$version-x64$([[ $scope == perUser ]] && echo -user || true).msi
    (cd "$stage" && faketime -f "$stamp" wixl -a x64 -D Version="$version" -D Scope=$scope \
        -D ProductCode="$(uuid "irg2008 $version $scope")" -D Gui=irg2008.exe -D Cli=irg2008-cli.exe -D Drop=irg2008-paie.exe \
        -D Icon=irg2008.ico -D License=LICENSE.txt -o "$name" "$here/irg2008.wxs")
    # The summary's package code and time: from the inputs, not the clock.
    (cd "$stage" && faketime -f "$stamp" msibuild "$name" -s "Calcul I.R.G 2008" irg2008 "x64;1036" \
        "{$(uuid "irg2008 $version $scope $content")}")
    mv "$stage/$name" "$out/$name"
done
