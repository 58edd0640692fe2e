#!/usr/bin/env bash
# Builds the Windows installers of one architecture from its three programs,
# reproducibly:
#   build-msi.sh ARCH VERSION GUI_EXE CLI_EXE DROP_EXE OUTDIR
# ARCH x64 writes OUTDIR/irg2008-VERSION-x64.msi (per machine, Program Files)
# and OUTDIR/irg2008-VERSION-x64-user.msi (per user, no administrator rights);
# ARCH x86 writes OUTDIR/irg2008-VERSION-x86.msi (per machine).
# The product code comes from the version, the scope and the architecture, each
# component code from its name, the scope and the architecture (never shared by
# two packages), the package code from all of that and the bytes put in; the
# time stamps from SOURCE_DATE_EPOCH (default: the last entry of
# debian/changelog). Needs wixl, msibuild (msitools), faketime and python3.
set -euo pipefail
arch=$1 version=$2 gui=$(realpath "$3") cli=$(realpath "$4") drop=$(realpath "$5")
case $arch in
    x64) machine=8664 template=x64 scopes=(perMachine perUser) ;;
    x86) machine=14c template=Intel scopes=(perMachine) ;;
    *) echo "build-msi.sh: the architecture is x64 or x86, not '$arch'" >&2; exit 2 ;;
esac
mkdir -p "$6"
out=$(realpath "$6")
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' "$root/debian/changelog" | head -1)" +%s)
fi
stamp=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')
uuid() { python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.NAMESPACE_URL, sys.argv[1])).upper())' "$1"; }
# pe_info EXE: its machine (hex) and the file version of its version resource.
pe_info() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
machine = struct.unpack_from("<H", data, pe + 4)[0]
fixed = data.find(struct.pack("<I", 0xFEEF04BD))  # VS_FIXEDFILEINFO
ms, ls = struct.unpack_from("<II", data, fixed + 8) if fixed >= 0 else (0, 0)
print(f"{machine:x} {ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}" if fixed >= 0 else f"{machine:x} -")
PY
}

# wixl wants the files by relative names.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$gui" "$stage/irg2008.exe"
cp "$cli" "$stage/irg2008-cli.exe"
cp "$drop" "$stage/irg2008-paie.exe"
cp "$root/app/MAINICON.ico" "$stage/irg2008.ico"
# Notepad's line endings.
sed 's/\r$//; s/$/\r/' "$root/LICENSE" > "$stage/LICENSE.txt"
sed 's/\r$//; s/$/\r/' "$here/LISEZMOI.txt" > "$stage/LISEZMOI.txt"
declare -A fileVersion
for f in irg2008.exe irg2008-cli.exe irg2008-paie.exe; do
    read -r m v < <(pe_info "$stage/$f")
    [[ $m == "$machine" ]] || { echo "build-msi.sh: $f is not a $arch program (machine $m)" >&2; exit 1; }
    [[ $v != - ]] || { echo "build-msi.sh: $f has no version resource" >&2; exit 1; }
    fileVersion[$f]=$v
done
touch -d "@$SOURCE_DATE_EPOCH" "$stage"/* # the cabinet keeps each file's time
content=$(cd "$stage" && sha256sum irg2008.exe irg2008-cli.exe irg2008-paie.exe irg2008.ico LICENSE.txt LISEZMOI.txt |
          sha256sum | cut -c1-64)
components=(Window BatchTool DroppedFiles Licence ReadMe StartMenu CsvVerb ProgramsFolder SendTo)
for scope in "${scopes[@]}"; do
    name=irg2008-$version-$arch$([[ $scope == perUser ]] && echo -user || true).msi
    guids=()
    for c in "${components[@]}"; do guids+=(-D "Guid$c=$(uuid "irg2008 component $c $scope $arch")"); done
    (cd "$stage" && faketime -f "$stamp" wixl -a "$arch" -D Version="$version" -D Scope="$scope" -D Arch="$arch" \
        -D ProductCode="$(uuid "irg2008 $version $scope $arch")" "${guids[@]}" \
        -D Gui=irg2008.exe -D Cli=irg2008-cli.exe -D Drop=irg2008-paie.exe \
        -D Icon=irg2008.ico -D License=LICENSE.txt -D ReadMe=LISEZMOI.txt -o "$name" "$here/irg2008.wxs")
    # wixl leaves the File table's versions empty (inventories read them).
    for f in irg2008.exe irg2008-cli.exe irg2008-paie.exe; do
        (cd "$stage" && faketime -f "$stamp" msibuild "$name" \
            -q "UPDATE \`File\` SET \`Version\` = '${fileVersion[$f]}' WHERE \`FileName\` = '$f'")
    done
    # wixl has no AllowSameVersionUpgrades: its version range made inclusive
    # (512) lets the other architecture's same version be replaced too. The
    # attributes are part of the row's key: the row is written anew.
    upgradeCode=$(msiinfo export "$stage/$name" Property | tr -d '\r' | awk -F '\t' '$1 == "UpgradeCode" { print $2 }')
    (cd "$stage" && faketime -f "$stamp" msibuild "$name" \
        -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'" \
        -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`) VALUES ('$upgradeCode', '$version', 513, 'WIX_UPGRADE_DETECTED')")
    # The summary's package code and time: from the inputs, not the clock.
    (cd "$stage" && faketime -f "$stamp" msibuild "$name" -s "Calcul I.R.G 2008" irg2008 "$template;1036" \
        "{$(uuid "irg2008 $version $scope $arch $content")}")
    mv "$stage/$name" "$out/$name"
done
