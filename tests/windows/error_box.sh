# The error box, a NUL pasted, the field's limit and a long text in the box
# (sourced by window_test.sh, after lib.sh).
# --- the error box ---------------------------------------------------------------------
result=$(text Label3)
calc 12a
if wait_box; then
  IFS=$'\t' read -r caption message < <(tool box)
  expect "the error box's caption is the title" "$caption" Irg2008
  expect "its text is the message with a full stop" "$message" "'12a' n'est pas une valeur en virgule flottante correcte."
  expect "the box is the application's own window's, with no minimise or maximise button" "$(tool box-owner)" "owner none"
  # That window was brought to the main window first: the box comes up on its monitor.
  read -r ox oy _ _ < <(tool rect owner)
  read -r fx fy fw fh < <(tool rect Form1)
  [ "$ox" -gt "$fx" ] && [ "$ox" -lt $((fx + fw)) ] && [ "$oy" -gt "$fy" ] && [ "$oy" -lt $((fy + fh)) ] &&
    pass "and that window stands in the middle of the main window" ||
    fail "the owner window is at $ox $oy, the main window at $fx $fy ${fw}x$fh"
  expect "while the box is up the main window and the taskbar button are disabled" "$(tool enabled)" "form=disabled owner=disabled"
  tool close-owner
  sleep 1
  kill -0 "$app" 2>/dev/null && [ "$(tool box)" != none ] && pass "and Close on the taskbar button does nothing" ||
    fail "Close on the taskbar button while the box was up: the program or the box went"
  shows "the field keeps 12a" Edit1 12a
  shows "the result keeps its text" Label3 "$result"
  keys Return
  poll 5 eval '[ "$(tool box)" = none ]' && pass "Enter closes the box" || fail "the box stayed"
  poll 5 eval '[ "$(tool enabled)" = "form=enabled owner=enabled" ]'
  expect "and both windows are enabled again" "$(tool enabled)" "form=enabled owner=enabled"
  keys alt+c
  wait_box && pass "Calcul again brings the same box again" || fail "no second box"
  keys Return
  poll 5 eval '[ "$(tool box)" = none ]'
else
  fail "no error box for 12a"
fi

# --- a NUL on the clipboard: a text of Windows ends at its first NUL ----------------------
# Selected through the API: keys typed just after the box may land after the paste.
click_on Edit1
for try in 1 2; do
  tool select Edit1
  tool paste-nul Edit1 >/dev/null
  poll 5 eval '[ "$(text Edit1)" = 12 ]' && break
done
shows "a paste of 12, NUL, 3 puts 12 in the field (no NUL reaches it)" Edit1 12

# --- the field's limit: a paste past 10000 characters is refused whole ------------------
click_on Edit1
keys End shift+Home
typed 1
# The keys land after the box has gone; the paste must not overtake them.
poll 5 eval '[ "$(text Edit1)" = 1 ]' || { tool select Edit1; typed 1; poll 5 eval '[ "$(text Edit1)" = 1 ]'; }
tool paste Edit1 10000 >/dev/null
poll 5 eval '[ "$(tool box)" != none ]' && pass "a paste past the limit is reported" || fail "no box for a paste past the limit"
shows "and the field keeps its text" Edit1 1
keys Return
poll 5 eval '[ "$(tool box)" = none ]'
tool select Edit1
tool paste Edit1 10000 >/dev/null
poll 5 eval '[ "$(text Edit1 | wc -c)" -gt 10000 ]' && pass "a paste of exactly 10000 characters is taken" ||
  { fail "a paste of 10000 characters was refused"; keys Return; }

# --- a long unbroken text in the error box: in lines, inside the screen ----------------------
tool select Edit1
tool paste Edit1 9999 >/dev/null
poll 5 eval '[ "$(text Edit1 | wc -c)" -gt 9999 ]'
keys End
typed a
keys alt+c
if wait_box; then
  read -r bx by bw bh wx wy ww wh < <(tool box-rect)
  [ "$bx" -ge "$wx" ] && [ "$by" -ge "$wy" ] && [ $((bx + bw)) -le $((wx + ww)) ] && [ $((by + bh)) -le $((wy + wh)) ] &&
    pass "9999 digits and a letter: the box is inside the work area (${bw}x$bh)" ||
    fail "the box ($bx $by $bw $bh) leaves the work area ($wx $wy $ww $wh)"
  IFS=$'\t' read -r _ message < <(tool box)
  # The tool shows each line end as "?".
  printf '%s' "$message" | grep -qE '[^ ?]{41}' && fail "a line of the box is longer than 40 characters" ||
    pass "no line of the box runs past 40 characters without a blank"
  joined=${message//\?/}
  case "$joined" in
  "'123456789123"*"…"*"6789a' n'est pas une valeur en virgule flottante correcte.")
    pass "the box keeps the text's beginning and end around the ellipsis" ;;
  *) fail "the long box reads: ${joined:0:80}...${joined: -80}" ;;
  esac
  keys Return
  poll 5 eval '[ "$(tool box)" = none ]'
else
  fail "no error box for 9999 digits and a letter"
fi
