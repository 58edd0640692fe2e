#!/usr/bin/env bash
# The window on a screen of 96, 120 and 144 pixels per inch, kept as
# screenshots (dpi96.png, dpi120.png...), and the widest result at 120 and
# 144: the window grows to show it whole, then comes back to its size. Qt 6 ignores the X server's own
# resolution (Xvfb -dpi) and turns QT_FONT_DPI into a device pixel ratio
# unless its high-DPI scaling is off; with it off, Qt reports 120 and the
# window applies its own scaling.
#   dpi.sh IRG2008 E2E_HELPER SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

# frame_box: the window's frame on the screen, as X Y W H.
frame_box() {
  xwininfo -id "$(xwininfo -id "$main" -tree | awk '/Parent window id/ {print $4}')" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}'
}
# wide_round PPI W H [scaled]: the widest tax, then Effacer, on a window of
# W x H put 20 pixels from the screen's right edge: grown, it must move left
# just enough to stay on the 1024-pixel screen, frame included. "scaled": Qt
# scales the window itself, and its text is drawn a little differently from
# the helper's: the band is checked by its size, not by its pixels.
band_or_size() { # band_or_size SCALED DESCRIPTION NAME SIZE
  if [ -n "$1" ]; then
    local want=$4
    poll 5 eval '[ "$(client_size)" = "$want" ]' && pass "$2 (the window is $want)" || fail "$2: the window is $(client_size), not $want"
    sleep 0.3
    shot now
  else
    expect_band "$2" "$3"
  fi
}
wide_round() {
  local ppi=$1 w=$2 h=$3 scaled=${4:-} wide_w fx fy fw fh before
  render_bands "wide$ppi" 276701161099143.2812 "zero$ppi" 0
  wide_w=$(identify -format %w "$tmp/want-wide$ppi.png")
  # Where it has room, the window grows to the right and does not move, not
  # even by a pixel.
  before=$(frame_box)
  xdotool windowmove "$main" 40 100
  poll 5 eval '[ "$(frame_box)" != "$before" ]'
  read -r fx fy _ _ < <(frame_box)
  keys ctrl+a
  type_text 922337203685477.5807
  keys alt+c
  poll 5 eval '[ "$(client_size)" = "${wide_w}x$h" ]'
  expect "$ppi: grown where it has room, the window stays where it was" "$(frame_box | cut -d' ' -f1,2)" "$fx $fy"
  click $((45 * w / 273)) $((171 * w / 273)) # Effacer
  poll 5 eval '[ "$(client_size)" = "${w}x$h" ]'
  expect "$ppi: back to its size, it is still there" "$(frame_box | cut -d' ' -f1,2)" "$fx $fy"
  click $((200 * w / 273)) $((62 * w / 273)) # back into the field
  # Moved once, then by what the window manager's idea of the position was off.
  before=$(frame_box)
  xdotool windowmove "$main" 500 100
  poll 5 eval '[ "$(frame_box)" != "$before" ]'
  read -r fx fy fw fh < <(frame_box)
  xdotool windowmove "$main" $((500 + 1024 - 20 - fx - fw)) 100
  poll 5 eval '[ "$(frame_box | awk "{print \$1 + \$3}")" = $((1024 - 20)) ]' ||
    fail "$ppi: the window could not be put near the right edge ($(frame_box))"
  keys ctrl+a
  type_text 922337203685477.5807
  keys alt+c
  band_or_size "$scaled" "$ppi: the widest result shows whole" "wide$ppi" "${wide_w}x$h"
  # Scaled by 1.5, the window stops short of the edge by up to 2 device pixels.
  local edge=1024
  [ -n "$scaled" ] && edge=1022
  poll 5 eval '[ "$(frame_box | awk "{print \$1 + \$3}")" -ge $edge ]'
  read -r fx fy fw fh < <(frame_box)
  [ "$((fx + fw))" -ge "$edge" ] && [ "$((fx + fw))" -le 1024 ] &&
    pass "$ppi: the grown window's frame ends at the screen's right edge ($((fx + fw)))" ||
    fail "$ppi: the grown window's frame ends at $((fx + fw)), not at the screen's right edge (1024)"
  keep_window "dpi$ppi-wide"
  [ "$wide_w" -gt "$w" ] && pass "$ppi: the band grows ($w to $wide_w)" || fail "$ppi: the wide band is $wide_w, the window $w"
  expect "$ppi: the window grows with it" "$(client_size)" "${wide_w}x$h"
  expect "$ppi: the window manager has the new fixed size" "$(size_hints)" "${wide_w}x$h ${wide_w}x$h"
  expect "$ppi: the result band's right bevel is at its new edge" \
    "$(colours "$tmp/now.png" $((wide_w - 3)) $((h * 120 / 192)) 3 10)" 6a6864
  click $((45 * w / 273)) $((171 * w / 273)) # Effacer
  pointer_away
  band_or_size "$scaled" "$ppi: Effacer shows 0" "zero$ppi" "${w}x$h"
  expect "$ppi: Effacer brings the window back to ${w}x$h" "$(client_size)" "${w}x$h"
  expect "$ppi: and the fixed size with it" "$(size_hints)" "${w}x$h ${w}x$h"
}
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
  IFS=x read -r w _ < <(client_size)
  click $((134 * w / 273)) $((171 * w / 273))
  poll 10 eval '! kill -0 $app 2>/dev/null' && app=0 || fail "$1: Fermer did not close the window"
}

# open_scaled PPI: the program on a display of PPI with Qt's own scaling off;
# sets w and h to its client size.
open_scaled() {
  start_display -dpi "$1"
  export QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=$1
  expect "$1: Qt sees $1 pixels per inch" "$("$helper" dpi 2>/dev/null | cut -d' ' -f1)" "$1"
  start_app
  pointer_away
  IFS=x read -r w h < <(client_size)
  echo "     at $1 the client area is ${w}x$h"
}

start_display -dpi 96
expect "96: Qt sees 96 pixels per inch" "$("$helper" dpi 2>/dev/null | cut -d' ' -f1)" 96
start_app
pointer_away
expect "96: the client area is 273x192" "$(client_size)" 273x192
shot dpi96
keep_window dpi96
expect "96: the strip under the bands starts at row 189" "$(first_face_row "$tmp/dpi96.png" 192)" 189
wide_round 96 273 192
close_by_fermer 96

open_scaled 120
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
wide_round 120 "$w" "$h"
close_by_fermer 120

open_scaled 144
[ "$w" -gt 273 ] && pass "144: the window is scaled (${w}x$h)" || fail "144: the window is not scaled: ${w}x$h"
keep_window dpi144
wide_round 144 "$w" "$h"
close_by_fermer 144

# Xft.dpi 144 in the X resources, as a desktop sets it: Qt scales the window
# by 1.5 itself and places it in its own pixels, the screen being 683 of them.
start_display -dpi 96
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER 'Xft.dpi:	144'
unset QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI
start_app
pointer_away
IFS=x read -r w h < <(client_size)
expect "Xft.dpi 144: Qt scales the window by 1.5" "${w}x$h" 410x288
wide_round xft144 "$w" "$h" scaled
close_by_fermer xft144
finish_test
