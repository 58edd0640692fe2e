#!/usr/bin/env bash
# Makes app/MAINICON.ico, the Windows programs' icon, from the hicolor PNGs:
# 16 to 64 px as bitmaps (every Windows reads them), 256 px kept as PNG (what
# Explorer's large views and 150-200 % scaling use; Vista and later read it).
# The same PNGs give the same icon bytes. Needs icotool (icoutils).
#   bash packaging/icons/windows-icon.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
png() { echo "packaging/icons/hicolor/$1x$1/apps/irg2008.png"; }
icotool -c -o app/MAINICON.ico "$(png 16)" "$(png 24)" "$(png 32)" "$(png 48)" "$(png 64)" --raw="$(png 256)"
icotool -l app/MAINICON.ico
