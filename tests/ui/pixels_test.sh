#!/usr/bin/env bash
# The window's look, pixel for pixel: render_states draws the form in every
# state of the comparison (96, 120, 144 pixels per inch; idle, 18000, the
# widest result, cleared, the focus on each control, the hint, the error box)
# and each picture must equal the one in reference/, which the revision
# before the seam between the component model and its backends rendered
# (commit "Pixel references of the window"), but for the widest result's,
# rendered again when the widened band got its left margin on the right too.
# Zero differing pixels.
#   pixels_test.sh RENDER_STATES REFERENCE_DIR
set -u
render=$1 reference=$2
command -v compare >/dev/null || { echo "SKIP: ImageMagick's compare is missing"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
unset LC_ALL LC_NUMERIC LANGUAGE QT_FONT_DPI QT_SCALE_FACTOR
export LANG=C QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$out
"$render" "$out" 2>"$out/render.log" || { echo "FAIL - render_states"; cat "$out/render.log"; exit 1; }
failures=0 count=0
for want in "$reference"/*.png; do
  name=$(basename "$want")
  count=$((count + 1))
  if [ ! -f "$out/$name" ]; then
    echo "FAIL - $name was not rendered"; failures=$((failures + 1)); continue
  fi
  n=$(compare -metric AE "$want" "$out/$name" null: 2>&1 | cut -d' ' -f1)
  if [ "$n" = 0 ]; then echo "ok   - $name"; else echo "FAIL - $name: $n differing pixels"; failures=$((failures + 1)); fi
done
extra=$(comm -13 <(ls "$reference" | grep '\.png$') <(ls "$out" | grep '\.png$'))
[ -z "$extra" ] || { echo "FAIL - rendered without a reference: $extra"; failures=$((failures + 1)); }
echo "$((count - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
