#!/usr/bin/env bash
# Bad input as a person gives it: 10 MB pasted into the field (refused whole,
# with a box that says why), the longest text the field holds (10000
# characters, in the script that costs most to lay out) pasted, left blinking for 10 s and calculated, and "12a"
# typed and calculated. One error box captioned with the application title
# each time, OK, and the window is as it was and still answers. The
# program's processor time for each is printed, not timed against a clock.
#   bad_input.sh IRG2008 E2E_HELPER SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

start_display
render_bands start 0.00 600 600
start_app
pointer_away

cpu_ms() { awk '{print ($14 + $15) * 1000 / '"$(getconf CLK_TCK)"'}' "/proc/$app/stat"; }

too_long="Texte trop long : le champ accepte au plus 10000 caractères, il reste tel qu'il était."
# cpu_since MS: the program's processor time since the reading MS.
cpu_since() { echo $(($(cpu_ms) - $1)); }

# --- 10 MB pasted: refused whole -----------------------------------------
head -c 10000000 /dev/zero | tr '\0' 7 >"$tmp/huge.txt"
paste_file "$tmp/huge.txt"
keys ctrl+a
type_text 123
keys Left
cpu=$(cpu_ms)
keys ctrl+v
if poll 30 find_box; then
  echo "     10 MB pasted: the refusal came with $(cpu_since "$cpu") ms of the program's processor time"
  expect "10 MB: one box, captioned Irg2008" "$(boxes | wc -l)" 1
  box_is_attached "10 MB"
  poll 10 eval '[ "$(xdotool getactivewindow 2>/dev/null)" = "$box" ]'
  import -window root "$shots/too-long-box.png"
  box_shows "10 MB: the box says the text is too long and nothing changed" "$too_long"
  close_box && pass "10 MB: OK closes the box and the window is active again" || fail "10 MB: after OK the box stayed"
else
  fail "10 MB: no box within 30 s of the paste"
fi
keys End
type_text 4
expect "10 MB: the field is as it was, caret included" "$(field_text)" 1234
kill -0 "$app" && pass "10 MB: the program is still there" || fail "10 MB: the program is gone"

# --- the longest text the field holds --------------------------------------
# Letters with combining accents cost the most to lay out: 1427 times
# "éäô " (7 characters each), then 11 digits.
long=$(printf 'e\xcc\x81a\xcc\x88o\xcc\x82 %.0s' $(seq 1427))12345678901
characters() { printf '%s' "$1" | LC_ALL=C.UTF-8 wc -m; }
printf '%s' "$long" >"$tmp/paste.txt"
paste_file "$tmp/paste.txt"
keys ctrl+a ctrl+v
got=$(field_text)
expect "Ctrl+V pastes all 10000 characters" "$(characters "$got")" 10000
keys End
cpu=$(cpu_ms)
sleep 10
idle=$(cpu_since "$cpu")
echo "     10 s with 10000 characters in the field, caret blinking: $idle ms of processor time"
[ "$idle" -lt 5000 ] && pass "idling with the longest text stays cheap ($idle ms in 10 s)" ||
  fail "idling with the longest text took $idle ms of processor time in 10 s"
cpu=$(cpu_ms)
keys 5
if poll 10 find_box; then
  echo "     one key at the limit: refused with $(cpu_since "$cpu") ms of processor time"
  box_shows "a key at the limit is refused with the same box" "$too_long"
  close_box || fail "the box for the key at the limit stayed"
else
  fail "a key at the limit brought no box"
fi
keys BackSpace
cpu=$(cpu_ms)
keys 8
echo "     one key typed at 9999 characters: $(cpu_since "$cpu") ms of processor time, with its round trip to xdotool"
got=$(field_text)
expect "the key went in at the end" "${got: -2}" 08

start_ms=$(date +%s%3N) start_cpu=$(cpu_ms)
keys alt+c
if poll 20 find_box; then
  # Measured, not asserted: the clock here depends on everyone else's load;
  # the processor time is what the program itself spent.
  echo "     Calcul on 10000 characters: the box came up after $(($(date +%s%3N) - start_ms)) ms, $(cpu_since "$start_cpu") ms of the program's processor time"
  expect "one box, captioned Irg2008" "$(boxes | wc -l)" 1
  poll 10 eval '[ "$(xdotool getactivewindow 2>/dev/null)" = "$box" ]'
  import -window root "$shots/paste-box.png"
  box_shows "the box shows the French message around the whole text" "$(message "${got}")"
  close_box && pass "OK closes the box and the window is active again" || fail "after OK the box stayed or the window is not active"
else
  fail "no error box within 20 s of Calcul on the pasted text"
fi
after=$(field_text)
[ "$after" = "$got" ] && pass "the field still holds the pasted text" ||
  fail "the field changed: ${#after} characters, starting '${after:0:20}'"
band_stays start && pass "the result still reads 0.00" || fail "the result changed after the error"
keys ctrl+a
type_text 18000
keys alt+c
expect_band "the window still calculates: 18000 gives 600" 600

# --- 12a ---------------------------------------------------------------------
keys ctrl+a
type_text 12a
for round in first second; do
  keys alt+c
  if poll 10 find_box; then
    expect "12a, Calcul a $round time: one box captioned Irg2008" "$(boxes | wc -l)" 1
    [ "$round" = first ] && import -window root "$shots/12a-box.png"
    box_shows "12a, $round box: it reads '12a' n'est pas une valeur en virgule flottante correcte." "$(message 12a)"
    close_box && pass "12a, $round box: OK closes it and the window is active again" ||
      fail "12a, $round box: after OK the box stayed or the window is not active"
  else
    fail "12a, Calcul a $round time: no error box"
  fi
done
expect "12a stays in the field" "$(field_text)" 12a
band_stays 600 && pass "the result still reads 600" || fail "the result changed after the error"

keys alt+F4
poll 10 eval '! kill -0 $app 2>/dev/null' && pass "Alt+F4 closes the window" || fail "the window did not close on Alt+F4"
finish_test
