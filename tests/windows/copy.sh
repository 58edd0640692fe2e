# Copying the result: its menu, Ctrl+Shift+C, the field's own Ctrl+C, a
# clipboard held elsewhere (sourced by window_test.sh, after lib.sh).
# --- copying the result: its menu, Ctrl+Shift+C, the field's own Ctrl+C --------------------
clipboard_is() { [ "$(tool clipboard)" = "$1" ]; }
# copied DESCRIPTION TEXT: the clipboard holds TEXT once the keys or clicks are handled.
copied() { poll 5 clipboard_is "$2"; expect "$1" "$(tool clipboard)" "$2"; }
menu_shown() { [ "$(tool menu | head -1)" != none ]; }
# right_click NAME: the pointer on a control, the right button.
right_click() { at "$1"; xdotool click 3; }
calc 30000.01
shows "30000.01 then Alt+C shows 2500.003" Label3 2500.003
tool clear-clipboard
right_click Label3
if poll 5 menu_shown; then
  read -r mx my mw mh < <(tool menu | head -1)
  expect "the result's menu has one entry's height" "$((mh < 30))" 1
  xdotool mousemove $((mx + mw / 2)) $((my + mh / 2)) sleep 0.2 click 1
  copied "Copier in the result's menu puts the result on the clipboard" 2500.003
  poll 5 eval '! menu_shown' && pass "and the menu closes" || fail "the menu stayed"
else
  fail "no menu on the result"
fi
tool clear-clipboard
right_click Label3
poll 5 menu_shown && keys c
copied "its letter C chooses Copier" 2500.003
right_click Label2
poll 1 menu_shown && { fail "a menu on the result's name"; keys Escape; } || pass "no menu on the result's name (not copyable)"
right_click Edit1
if poll 5 menu_shown; then
  read -r _ _ _ mh < <(tool menu | head -1)
  [ "$mh" -gt 60 ] && pass "the field keeps its own menu (${mh} high)" || fail "the field's menu is $mh high"
  keys Escape
  poll 5 eval '! menu_shown'
else
  fail "no menu on the field"
fi
# From the field: the result, not the field's selection; the field as it was.
tool clear-clipboard
click_on Edit1
tool select Edit1
sel=$(tool selection Edit1)
keys ctrl+shift+c
copied "Ctrl+Shift+C in the field copies the result" 2500.003
shows "and leaves the field's text" Edit1 30000.01
expect "and its selection" "$(tool selection Edit1)" "$sel"
keys ctrl+c
copied "Ctrl+C in the field still copies the field's selection" 30000.01
keys Tab
tool clear-clipboard
keys ctrl+shift+c
copied "Ctrl+Shift+C on Calcul copies the result" 2500.003
expect "and the focus stays on Calcul" "$(tool focus)" BitBtn1
# Another program holds the clipboard: nothing is copied, nothing breaks.
calc 18000
poll 5 is_text Label3 600
wine "$tmp/wintool.exe" hold-clipboard 60 >"$tmp/held" 2>/dev/null &
holder=$!
if poll 20 grep -q held "$tmp/held"; then
  keys ctrl+shift+c
  typed 5
  shows "the clipboard held elsewhere: Ctrl+Shift+C, then the window goes on" Edit1 180005
  tool release-clipboard
  wait "$holder"
  expect "and the clipboard keeps what it had" "$(tool clipboard)" 2500.003
  keys ctrl+shift+c
  copied "once it is free, Ctrl+Shift+C copies again" 600
else
  kill "$holder"
  fail "the clipboard could not be held"
fi
