#!/usr/bin/env bash
# Builds the portable zip: the programs, the licence and a short French and
# English read-me, reproducibly (entries in a fixed order, dated from
# SOURCE_DATE_EPOCH; default: the last entry of debian/changelog).
#   build-zip.sh ARCH VERSION GUI_EXE CLI_EXE DROP_EXE OUTDIR
# writes OUTDIR/irg2008-VERSION-windows-ARCH.zip (ARCH x64 or x86).
set -euo pipefail
arch=$1 version=$2 gui=$3 cli=$4 drop=$5 out=$6
case $arch in
    x64 | x86) ;;
    *) echo "build-zip.sh: the architecture is x64 or x86, not '$arch'" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' "$root/debian/changelog" | head -1)" +%s)
fi
mkdir -p "$out"
python3 - "$SOURCE_DATE_EPOCH" "$out/irg2008-$version-windows-$arch.zip" "irg2008-$version" \
    "$gui" irg2008.exe "$cli" irg2008-cli.exe "$drop" irg2008-paie.exe "$root/LICENSE" LICENSE.txt "$here/LISEZMOI.txt" LISEZMOI.txt <<'PY'
import sys, time, zipfile
epoch, target, folder, pairs = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4:]
# A zip holds local times from 1980 on, to the even second.
stamp = time.gmtime(max(epoch, 315532800))[:6]
with zipfile.ZipFile(target, "w") as z:
    for source, name in zip(pairs[0::2], pairs[1::2]):
        data = open(source, "rb").read()
        if name.endswith(".txt"):  # Notepad's line endings
            data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        info = zipfile.ZipInfo(folder + "/" + name, stamp)
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o644 << 16
        z.writestr(info, data)
PY
