#!/usr/bin/env bash
# Bad input as a person gives it: 100 000 characters pasted into the field,
# and "12a" typed, each followed by Calcul. One error box captioned with the
# application title, OK, and the window is as it was and still answers.
#   bad_input.sh IRG2008 E2E_HELPER SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

start_display
render_bands start 0.00 600 600
start_app
pointer_away

message() { printf "'%s' n'est pas une valeur en virgule flottante correcte." "$1"; }
# box_shows DESCRIPTION TEXT: the box on screen has the size and the icon and
# message pixels of the program's box for TEXT drawn by the helper.
box_shows() {
  local w h x y mw mh bx by bw bh
  printf '%s' "$2" >"$tmp/message.txt"
  read -r w h x y mw mh < <("$helper" box "$tmp/want-box.png" "$tmp/message.txt" 2>/dev/null)
  read -r bx by bw bh < <(xwininfo -id "$box" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}')
  import -window root "$tmp/root.png"
  crop "$tmp/root.png" $((bx + x)) $((by + y)) "$mw" "$mh" "$tmp/got-message.png"
  crop "$tmp/want-box.png" "$x" "$y" "$mw" "$mh" "$tmp/want-message.png"
  if [ "${bw}x$bh" = "${w}x$h" ] && [ "$(differing "$tmp/got-message.png" "$tmp/want-message.png")" = 0 ]; then
    pass "$1"
  else
    crop "$tmp/root.png" "$bx" "$by" "$bw" "$bh" "$shots/box-got.png"
    cp "$tmp/want-box.png" "$shots/box-want.png"
    fail "$1: the box on screen (${bw}x$bh, box-got.png) is not the box for that text (${w}x$h, box-want.png)"
  fi
}
# close_box: OK by the Return key; true once the box is gone and the window
# is active again.
close_box() {
  activate "$box"
  xdotool key Return
  poll 10 eval '[ -z "$(boxes)" ]' || return 1
  poll 10 eval '[ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]'
}
cpu_ms() { awk '{print ($14 + $15) * 1000 / '"$(getconf CLK_TCK)"'}' "/proc/$app/stat"; }

# --- 100 000 characters pasted --------------------------------------------
long=$(printf '1234567890%.0s' $(seq 10000))
printf '%s' "$long" >"$tmp/paste.txt"
"$helper" own "$tmp/paste.txt" >"$tmp/own.log" 2>&1 &
pids+=($!)
poll 10 grep -qs '^ready$' "$tmp/own.log" || fail "the helper could not take the clipboard"
keys ctrl+a ctrl+v
got=$(field_text)
expect "Ctrl+V pastes all 100000 characters" "${#got}" 100000

start_ms=$(date +%s%3N) start_cpu=$(cpu_ms)
keys alt+c
if poll 20 find_box; then
  # Measured, not asserted: the clock here depends on everyone else's load;
  # the processor time is what the program itself spent.
  echo "     the box came up after $(($(date +%s%3N) - start_ms)) ms, $(($(cpu_ms) - start_cpu)) ms of the program's processor time"
  expect "one box, captioned Irg2008" "$(boxes | wc -l)" 1
  poll 10 eval '[ "$(xdotool getactivewindow 2>/dev/null)" = "$box" ]'
  import -window root "$shots/paste-box.png"
  box_shows "the box shows the French message around the whole text" "$(message "$long")"
  close_box && pass "OK closes the box and the window is active again" || fail "after OK the box stayed or the window is not active"
else
  fail "no error box within 20 s of Calcul on the pasted text"
fi
got=$(field_text)
[ "$got" = "$long" ] && pass "the field still holds the pasted text" ||
  fail "the field changed: ${#got} characters, starting '${got:0:20}'"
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
