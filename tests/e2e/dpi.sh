#!/usr/bin/env bash
# The window on a screen of 96 and of 120 pixels per inch, kept as
# screenshots (dpi96.png, dpi120.png). Qt 6 ignores the X server's own
# resolution (Xvfb -dpi) and turns QT_FONT_DPI into a device pixel ratio
# unless its high-DPI scaling is off; with it off, Qt reports 120 and the
# window applies its own scaling.
#   dpi.sh IRG2008 E2E_HELPER SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

client_size() { xwininfo -id "$main" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }
# first_face_row IMAGE HEIGHT: the first row of the strip in button face under
# the last band, looked for upwards from the bottom at column 100.
first_face_row() {
  local y=$(($2 - 1))
  while [ "$y" -gt 0 ] && [ "$(colours "$1" 100 $((y - 1)) 1 1)" = d4d0c8 ]; do y=$((y - 1)); done
  echo "$y"
}

# close_by_fermer PPI: a click on "Fermer", wherever the scaling put it.
close_by_fermer() {
  local w
  read -r w _ < <(client_size)
  click $((134 * w / 273)) $((171 * w / 273))
  poll 10 eval '! kill -0 $app 2>/dev/null' && app=0 || fail "$1: Fermer did not close the window"
}

start_display -dpi 96
expect "96: Qt sees 96 pixels per inch" "$("$helper" dpi 2>/dev/null | cut -d' ' -f1)" 96
start_app
pointer_away
expect "96: the client area is 273x192" "$(client_size)" "273 192"
shot dpi96
keep_window dpi96
expect "96: the strip under the bands starts at row 189" "$(first_face_row "$tmp/dpi96.png" 192)" 189
close_by_fermer 96

start_display -dpi 120
export QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=120
expect "120: Qt sees 120 pixels per inch" "$("$helper" dpi 2>/dev/null | cut -d' ' -f1)" 120
start_app
pointer_away
read -r w h < <(client_size)
echo "     at 120 the client area is ${w}x$h"
shot dpi120
keep_window dpi120
# One ratio r gives both sides: round(273 r) = w and round(192 r) = h.
awk -v w="$w" -v h="$h" 'BEGIN { lo = (w - 0.5) / 273; hi = (w + 0.5) / 273
    if ((h - 0.5) / 192 > lo) lo = (h - 0.5) / 192; if ((h + 0.5) / 192 < hi) hi = (h + 0.5) / 192
    exit !(w > 273 && lo <= hi) }' &&
  pass "120: the window grows in proportion (${w}x$h)" || fail "120: the client area ${w}x$h is not 273x192 grown in proportion"
strip=$(first_face_row "$tmp/dpi120.png" "$h")
awk -v s="$strip" -v w="$w" 'BEGIN { e = 189 * w / 273; exit !(s >= e - 1.5 && s <= e + 1.5) }' &&
  pass "120: the bands grow with it (the strip starts at row $strip)" ||
  fail "120: the strip under the bands starts at row $strip, not near $((189 * w / 273))"
# The scaled result band shows what the program's widgets draw at 120.
render_bands start120 0.00 600at120 600
expect_band "120: the result band at start" start120
type_text 18000
keys alt+c
expect_band "120: 18000 then Alt+C shows 600" 600at120
keep_window dpi120-600
close_by_fermer 120
finish_test
