#!/usr/bin/env bash
# The window as a person meets it: start-up, amounts typed and calculated by
# key and by mouse, Effacer, the arrows in the field, the layout in pixels,
# the widest result, for which the window grows and then shrinks back. The result band on screen is compared pixel for pixel with the same
# band drawn by the program's own widgets on the same display.
#   calculate.sh IRG2008 E2E_HELPER SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

start_display
render_bands start 0.00 600 600 2500 2500.0001 zero 0 48694 48694.0584 wide 276701161099143.2812

# --- start-up --------------------------------------------------------------
start_app
pointer_away
expect "the title bar reads Form1" "$(xprop -id "$main" WM_NAME | sed 's/^[^=]*= //')" '"Form1"'
expect "the client area is 273x192" "$(client_size)" 273x192
expect_band "at start the result reads 0.00" start
cp "$tmp/now.png" "$tmp/start.png"
cp "$tmp/root.png" "$tmp/start-root.png"
keep_window start

# --- the layout, where the window gives pixels -----------------------------
light=ffffff shadow=6a6864 face=d4d0c8
img=$tmp/start.png
# band: NAME TOP BOTTOM (client rows, inclusive)
for band in "title 0 40" "input 40 111" "result 112 152" "commands 153 188"; do
  read -r name top bottom <<<"$band"
  [ "$name" = title ] && last=39 || last=$bottom # the input band covers the title's last row
  expect "$name band: its top bevel rows $top-$((top + 2)) are light" "$(colours "$img" 3 "$top" 267 3)" $light
  expect "$name band: its bottom bevel rows up to $last are shadow" \
    "$(colours "$img" 3 $((bottom - 2)) 267 $((last - bottom + 3)))" $shadow
  expect "$name band: its left bevel columns 0-2 are light" "$(colours "$img" 0 $((top + 3)) 3 $((bottom - top - 5)))" $light
  expect "$name band: its right bevel columns 270-272 are shadow" \
    "$(colours "$img" 270 $((top + 3)) 3 $((bottom - top - 5)))" $shadow
done
expect "the title band's last row 40 is the input band's light top" "$(colours "$img" 3 40 267 1)" $light
expect "the strip of rows 189-191 is button face" "$(colours "$img" 0 189 273 3)" $face
expect "the band surface is white" "$(colours "$img" 3 3 10 10)" ffffff
# The field: a sunken border whose dark outer line starts at 162,48; its
# inner right line is at 262, so its width is 102.
expect "the field's left border is at column 162" "$(colours "$img" 161 50 1 18) / $(colours "$img" 162 50 1 18)" "ffffff / $shadow"
expect "the field's top border is at row 48" "$(colours "$img" 170 47 80 1) / $(colours "$img" 170 48 80 1)" "ffffff / $shadow"
expect "the field's right border ends at column 263" "$(colours "$img" 262 50 1 18) / $(colours "$img" 264 50 1 18)" "$face / ffffff"
# Labels are opaque on the band's white: their text tells where they are.
read -r _ _ x y < <(red_box "$img" 3 43 155 30)
[ "$x" -ge 5 ] && [ "$x" -le 7 ] && [ "$y" -ge 59 ] && [ "$y" -le 63 ] &&
  pass "'Le Montant Imposabl :' starts at 5,59" || fail "'Le Montant Imposabl :' text starts at $x,$y, not near 5,59"
read -r _ _ x y < <(red_box "$img" 3 115 185 35)
[ "$x" -ge 4 ] && [ "$x" -le 6 ] && [ "$y" -ge 123 ] && [ "$y" -le 127 ] &&
  pass "'La Valeur de l 'IRG :' starts at 4,123" || fail "'La Valeur de l 'IRG :' text starts at $x,$y, not near 4,123"
read -r _ _ x y < <(red_box "$img" 188 115 82 35)
[ "$x" -ge 195 ] && [ "$x" -le 197 ] && [ "$y" -ge 123 ] && [ "$y" -le 127 ] &&
  pass "the result 0.00 starts at 195,123" || fail "the result 0.00 starts at $x,$y, not near 195,123"

# --- amounts --------------------------------------------------------------
type_text 18000
expect "typing at start replaces the selected 0.00" "$(field_text)" 18000
keys alt+c
expect_band "18000 then Alt+C shows 600" 600
keep_window result-600

keys ctrl+a
type_text 30000.0005
keys Return
expect "the field holds 30000.0005" "$(field_text)" 30000.0005
band_stays 600 && pass "Enter in the field calculates nothing" || fail "Enter in the field changed the result"
click 150 93 # Calcul
pointer_away
expect_band "30000.0005 then a click on Calcul shows 2500.0001" 2500

click 45 171 # Effacer
pointer_away
expect_band "Effacer sets the result to 0" zero
click 213 60 # into the field
expect "Effacer sets the field to 0" "$(field_text)" 0

type_text 183980.1945
keys alt+c
expect_band "183980.1945 then Alt+C shows 48694.0584" 48694

# --- the arrows in the field ----------------------------------------------
keys ctrl+a
type_text 1234
keys Up
type_text x
expect "1234, Up, x gives 123x4: Up moves the caret as Left does" "$(field_text)" 123x4
keys End Left Down
type_text y
expect "End, Left, Down, y gives 123x4y: Down moves as Right does" "$(field_text)" 123x4y
keys End shift+Up shift+Up
type_text z
expect "Shift+Up twice, z gives 123xz: Shift+Up extends the selection" "$(field_text)" 123xz
keys Home shift+Down shift+Down
type_text w
expect "Home, Shift+Down twice, w gives w3xz" "$(field_text)" w3xz

# --- the widest result: the window grows to show it whole -----------------
wide_w=$(identify -format %w "$tmp/want-wide.png")
keys ctrl+a
type_text 922337203685477.5807
keys alt+c
expect_band "922337203685477.5807 then Alt+C shows 276701161099143.2812 whole" wide
keep_window result-wide
img=$tmp/now.png
[ "$wide_w" -gt 273 ] && pass "the widest result needs a wider band (${wide_w})" || fail "the wide band is only $wide_w wide"
expect "the window grew to the band's width" "$(client_size)" "${wide_w}x192"
expect "the window manager has the new fixed size" "$(size_hints)" "${wide_w}x192 ${wide_w}x192"
right=$((wide_w - 3))
for band in "title 3 36" "input 43 66" "result 115 35" "commands 156 30"; do
  read -r name top rows <<<"$band"
  expect "wide: the $name band's right bevel is at columns $right-$((wide_w - 1))" "$(colours "$img" "$right" "$top" 3 "$rows")" $shadow
done
expect "wide: the bands' top bevels run the whole width" "$(colours "$img" 3 112 $((wide_w - 6)) 3)" $light
crop "$tmp/start.png" 0 153 270 39 "$tmp/commands-before.png"
crop "$img" 0 153 270 39 "$tmp/commands-after.png"
expect "wide: the command band's buttons are where they were" "$(differing "$tmp/commands-before.png" "$tmp/commands-after.png")" 0
expect "wide: the field is where it was" "$(colours "$img" 161 50 1 18) / $(colours "$img" 162 50 1 18)" "ffffff / $shadow"
click 45 171 # Effacer
pointer_away
expect_band "Effacer after the wide result shows 0" zero
expect "Effacer brings the window back to 273x192" "$(client_size)" 273x192
expect "and the window manager back to the designed fixed size" "$(size_hints)" "273x192 273x192"
click 213 60 # the focus back in the field, as at start
pointer_away
shot back
for part in "0 0 273 40" "0 153 273 39"; do
  read -r x y w h <<<"$part"
  crop "$tmp/start.png" "$x" "$y" "$w" "$h" "$tmp/part-before.png"
  crop "$tmp/back.png" "$x" "$y" "$w" "$h" "$tmp/part-after.png"
  expect "back to 273: rows $y-$((y + h - 1)) are as at start" "$(differing "$tmp/part-before.png" "$tmp/part-after.png")" 0
done

keys alt+F4
poll 10 eval '! kill -0 $app 2>/dev/null' && pass "Alt+F4 closes the window" || fail "the window did not close on Alt+F4"
finish_test
