#!/usr/bin/env bash
# irg2008.exe under Wine on Xvfb, as a person uses it: amounts typed with
# xdotool, keys, the error box (the application's, modal to the whole
# program), the hint (at each resolution), every way of closing with its exit
# code, the show commands, the owner window's title and icon, a change of the
# decimal separator while running, the field's limit, the widest result (the
# bands drawn again whole), a screenshot of the four bands, the result copied
# (its menu, Ctrl+Shift+C), its name changes and its live region as a screen
# reader hears them. What the window shows is
# read from outside through the Windows API (irg_wintool.exe: WM_GETTEXT, the
# focus, states, the clipboard, an out-of-context event hook).
#   window_test.sh IRG2008.EXE IRG2008-NOFORM.EXE IRG_WINTOOL.EXE SHOTS_DIR
set -u
exe=$1 noform=$2 tool_exe=$3 shots=$4
here=$(cd "$(dirname "$0")" && pwd)
for t in wine wineserver Xvfb xdotool import convert localedef; do
  command -v "$t" >/dev/null || { echo "SKIP: $t is not installed (bash scripts/deps.sh installs it)"; exit 77; }
done
source "$here/../xsession.sh"
source "$here/../support/test-locale.sh"
begin_session
mkdir -p "$shots"
: "${WINEPREFIX:?set WINEPREFIX to the Wine prefix of the tests}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset LC_ALL LC_NUMERIC LANGUAGE
export LANG=C.UTF-8

# A private X server, no window manager: Wine draws its windows itself.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
poll 10 eval '[ -s "$tmp/display" ]' || { echo "FAIL - no X server"; exit 1; }
export DISPLAY=":$(tr -d ' \n' <"$tmp/display")"
# The prefix's server starts again on this display, at 96 pixels per inch.
wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
wineserver -k 2>/dev/null; wineserver -w 2>/dev/null

cp "$exe" "$tmp/IRG2008.EXE"
cp "$tool_exe" "$tmp/wintool.exe"
# tool ARGS: a reading from outside. On a loaded machine wine may fail to start
# a process now and then, or print its own complaint in place of the reading:
# a reading that never prints nothing, or a place that is not numbers, is
# taken again.
tool() {
  local out rc try
  for try in 1 2 3; do
    out=$(wine "$tmp/wintool.exe" "$@" 2>/dev/null); rc=$?
    case $1 in
      box-rect|rect|client|workarea|hint-rect|selection) [[ $out =~ ^-?[0-9] ]] && [ "$rc" -le 1 ] && break ;;
      hint|box|box-owner|focus|state|enabled|syscolor|menu) [ -n "$out" ] && [ "$rc" -le 1 ] && break ;;
      text|clipboard) [ "$rc" -le 1 ] && break ;;
      *) break ;;
    esac
  done
  [ -z "$out" ] || printf '%s\n' "$out"
  return "$rc"
}

app=0
# start [VAR=value...]: the program as IRG2008.EXE; waits for its controls.
start() {
  env "$@" wine "$tmp/IRG2008.EXE" >"$tmp/app.log" 2>&1 &
  app=$!
  env "$@" wine "$tmp/wintool.exe" wait 30 >/dev/null 2>&1 || { echo "FAIL - the window never came"; cat "$tmp/app.log"; exit 1; }
}
# stopped DESCRIPTION: the program ends by itself with exit code 0.
stopped() {
  finish
  expect "$1 ends the program with exit code 0" "$code" 0
  app=0
}
text() { tool text "$1"; }
# shows DESCRIPTION NAME TEXT: what the control shows, once the keys sent
# before have been handled (a loaded machine delays them).
is_text() { [ "$(text "$1")" = "$2" ]; }
shows() { poll 5 is_text "$2" "$3"; expect "$1" "$(text "$2")" "$3"; }
# at NAME: the pointer in the middle of a control.
at() {
  local x y w h
  read -r x y w h < <(tool rect "$1")
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.1 mousemove $((x + w / 2 + 1)) $((y + h / 2))
}
click_on() { at "$1"; xdotool click 1; sleep 0.3; }
keys() { xdotool key --delay 40 "$@"; sleep 0.3; }
typed() { xdotool type --delay 40 "$1"; sleep 0.3; }
# calc AMOUNT: the field's text replaced by AMOUNT, then Alt+C.
calc() { click_on Edit1; keys End shift+Home; typed "$1"; keys alt+c; }
wait_box() { poll 5 eval '[ "$(tool box)" != none ]'; }

# --- start-up, title, owner window, icon --------------------------------------------
start
expect "the title bar reads Form1" "$(text Form1)" Form1
expect "the owner window (taskbar button) has the title of IRG2008.EXE" "$(text owner)" Irg2008
expect "form and owner are shown" "$(tool state)" "form=visible,normal owner=visible,normal"
# What a taskbar reads on X: the owner's title and icon, the form transient for it.
owner_x=$(xdotool search --name '^Irg2008$' | head -1)
xprop -id "$owner_x" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (32 x 32)' &&
  pass "the owner window carries the program icon" || fail "the owner window has no icon"
xprop -id "$(xdotool search --name '^Form1$' | head -1)" WM_TRANSIENT_FOR 2>/dev/null | grep -qi "$(printf '0x%x' "$owner_x")" &&
  pass "the form belongs to the owner window" || fail "the form is not the owner's"
expect "the executable holds the icon MAINICON" "$(tool icon "$(winepath -w "$tmp/IRG2008.EXE" 2>/dev/null)")" MAINICON
shows "the field shows 0.00" Edit1 0.00
shows "the result shows 0.00" Label3 0.00
expect "the title band reads its caption" "$(text Panel1)" "Calcul I.R.G   Barame 2008"
expect "the focus is in the field at start" "$(tool focus)" Edit1

# Typing at start replaces the selected 0.00. (With no window manager, the
# X input focus is given to the window as a window manager would.)
xdotool windowfocus --sync "$(xdotool search --name '^Form1$' | head -1)" 2>/dev/null
typed 18000
shows "typing at start replaces the selected 0.00" Edit1 18000
keys alt+c
shows "18000 then Alt+C shows 600" Label3 600

# --- the four bands, photographed -------------------------------------------------
xdotool mousemove 1000 740
sleep 0.5
read -r cx cy cw ch < <(tool client)
expect "the client area is 273x192" "${cw}x$ch" 273x192
import -window root "$tmp/root.png"
convert "$tmp/root.png" -crop "${cw}x$ch+$cx+$cy" +repage "$shots/windows-bands.png"
light=$(tool syscolor 20) shadow=$(tool syscolor 16)
colour() { convert "$shots/windows-bands.png" -crop "1x1+$1+$2" +repage -depth 8 txt:- | awk 'NR == 2 {print tolower(substr($3, 2, 6))}'; }
for band in "title 0 40" "input 40 111" "result 112 152" "commands 153 188"; do
  read -r name top bottom <<<"$band"
  expect "$name band: light bevel at its top row" "$(colour 100 "$top")" "$light"
  expect "$name band: shadow bevel at its right edge" "$(colour 271 $((top + 10)))" "$shadow"
done
expect "the bands are white inside" "$(colour 10 20)" ffffff

# --- the worked examples, typed ---------------------------------------------------
while IFS=$'\t' read -r amount caption; do
  calc "$amount"
  shows "$amount then Alt+C shows $caption" Label3 "$caption"
done < <(bash "$here/../support/worked-examples.sh" | head -6)

# --- keys ------------------------------------------------------------------------------
click_on Edit1
keys Tab
expect "Tab from the field goes to Calcul" "$(tool focus)" BitBtn1
keys Tab Tab Tab Tab
expect "four more Tabs come back to the field" "$(tool focus)" Edit1
keys shift+Tab
expect "Shift+Tab from the field goes to A propos" "$(tool focus)" BitBtn4
keys shift+Tab shift+Tab
expect "two more Shift+Tabs: Effacer" "$(tool focus)" BitBtn2
keys Left
expect "Left from Effacer goes to A propos (same band, wrapping)" "$(tool focus)" BitBtn4
keys Right Right
expect "Right twice from A propos goes to Fermer" "$(tool focus)" BitBtn3
keys Escape
expect "Esc does nothing" "$(tool focus)" BitBtn3
calc 18000
keys Tab Tab
expect "Tab, Tab: Effacer" "$(tool focus)" BitBtn2
keys Return
shows "Enter on Effacer clears the result to 0" Label3 0
shows "and the field to 0" Edit1 0
keys shift+Tab
expect "Shift+Tab: Calcul" "$(tool focus)" BitBtn1
keys Down
expect "an arrow on Calcul goes to the field" "$(tool focus)" Edit1
keys End shift+Home
typed 30000.0005
keys Return
shows "Enter in the field calculates nothing" Label3 0
keys Tab Tab
typed c
shows "c on a button runs Calcul" Label3 2500.0001
expect "and the focus stays on the button" "$(tool focus)" BitBtn2
click_on Edit1
keys End
typed c
shows "c in the field is typed" Edit1 30000.0005c

# --- the result's new text, as a screen reader hears it ----------------------------------
# heard KIND ACTION...: the program's events heard out of context while
# ACTION runs (KIND names: EVENT_OBJECT_NAMECHANGE, live:
# EVENT_OBJECT_LIVEREGIONCHANGED), one "NAME OBJID CHILDID" a line
# (OBJID_WINDOW 0, OBJID_CLIENT -4).
heard() {
  local kind=$1
  shift
  wine "$tmp/wintool.exe" "$kind" 120 >"$tmp/heard" 2>/dev/null &
  local listener=$!
  poll 20 grep -q '^listening' "$tmp/heard" || { kill "$listener"; echo "(no listener)"; return; }
  "$@"
  sleep 0.5
  tool names-stop
  wait "$listener"
  grep -v '^listening' "$tmp/heard"
}
# names_heard ACTION...: the result's name changes, "OBJID CHILDID" a line.
names_heard() { heard names "$@" | sed -n 's/^Label3 //p'; }
calc_shown() { calc "$1"; poll 5 is_text Label3 "$2"; }
clear_shown() { click_on BitBtn2; poll 5 is_text Label3 0; }
heard=$(names_heard calc_shown 18000 600)
case $heard in
"0 0" | "-4 0") pass "18000 then Alt+C: one name change of the result" ;;
*) fail "18000 then Alt+C: the result's name changes heard: '$heard'" ;;
esac
heard=$(names_heard clear_shown)
case $heard in
"0 0" | "-4 0") pass "Effacer: one name change of the result" ;;
*) fail "Effacer: the result's name changes heard: '$heard'" ;;
esac
# The result is a polite live region: a screen reader speaks it on
# EVENT_OBJECT_LIVEREGIONCHANGED, raised once per new result, for the
# result's own window and nothing else; an equal result raises none.
expect "18000 then Alt+C: one live region change, the result's" "$(heard live calc_shown 18000 600)" "Label3 -4 0"
expect "18000 again: the same result, no live region change" "$(heard live calc_shown 18000 600)" ""
expect "Effacer: one live region change, the result's" "$(heard live clear_shown)" "Label3 -4 0"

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

# title_ink: the title band's inside (inside its 3-pixel bevel and a pixel
# more): "FIRST LAST WIDTH", the first and last of its columns holding any
# pixel that is not the band's white, and the inside's width.
title_ink() {
  local x y w h
  read -r x y w h < <(tool rect Panel1)
  import -window root "$tmp/title.png"
  convert "$tmp/title.png" -crop "$((w - 8))x$((h - 8))+$((x + 4))+$((y + 4))" +repage -depth 8 txt:- |
    awk -v w=$((w - 8)) -F'[,: ]+' 'NR > 1 && !/#FFFFFF/ { if (first == "" || $1 < first) first = $1; if ($1 > last) last = $1 }
      END { print (first == "" ? -1 : first), (last == "" ? -1 : last), w }'
}
# band_edge: the colour of the title band's rightmost column, halfway down.
band_edge() {
  local x y w h
  read -r x y w h < <(tool rect Panel1)
  import -window root "$tmp/edge.png"
  convert "$tmp/edge.png" -crop "1x1+$((x + w - 1))+$((y + h / 2))" +repage -depth 8 txt:- |
    awk 'NR == 2 {print tolower(substr($3, 2, 6))}'
}

# at_right_edge LABEL: the window moved against the right edge of its
# monitor's work area, then the widest result: the grown window stays
# inside, and its bands are drawn again whole: one title, centred, as wide as
# before, no old bevel left inside, the shadow at the new right edge.
at_right_edge() {
  local x y w h wx wy ww wh first last inside first2 last2 inside2
  xdotool mousemove 1000 740
  read -r first last inside < <(title_ink)
  read -r x y w h < <(tool rect Form1)
  read -r wx wy ww wh < <(tool workarea)
  tool move $((wx + ww - w)) "$y"
  calc 922337203685477.5807
  poll 5 eval '[ "$(text Label3)" = 276701161099143.2812 ]'
  read -r x y w2 h < <(tool rect Form1)
  [ "$w2" -gt "$w" ] && [ "$x" -ge "$wx" ] && [ $((x + w2)) -le $((wx + ww)) ] &&
    pass "$1: at the right edge the widened window ($w2 wide) stays inside the work area" ||
    fail "$1: widened window at $x, $w2 wide (was $w), work area $wx..$((wx + ww))"
  xdotool mousemove 1000 740
  sleep 0.3
  read -r first2 last2 inside2 < <(title_ink)
  local centre=$(((first + last) - inside)) centre2=$(((first2 + last2) - inside2))
  [ "$first" -ge 0 ] && [ $((last2 - first2)) -eq $((last - first)) ] && [ "${centre2#-}" -le 3 ] && [ "${centre#-}" -le 3 ] &&
    pass "$1: the widened title band shows one title, centred, nothing else inside ($first2..$last2 of $inside2)" ||
    fail "$1: the title band's ink spans $first2..$last2 of $inside2 (before: $first..$last of $inside)"
  expect "$1: the widened title band's right edge is the shadow bevel" "$(band_edge)" "$(tool syscolor 16)"
  click_on BitBtn2
  xdotool mousemove 1000 740
  sleep 0.3
  read -r first2 last2 inside2 < <(title_ink)
  expect "$1: back to its width, the title band shows the title as before" "$first2 $last2 $inside2" "$first $last $inside"
}

# --- the widest result: the window widens ------------------------------------------------
calc 922337203685477.5807
shows "the widest result" Label3 276701161099143.2812
read -r lx _ lw _ < <(tool rect Label3)
read -r cx _ cw _ < <(tool client)
[ $((lx + lw)) -le $((cx + cw - 3)) ] && [ "$cw" -gt 273 ] &&
  pass "the window widened to show it whole (${cw} wide)" || fail "the result is cut: label ends at $((lx + lw)), client at $((cx + cw))"
click_on BitBtn2
read -r _ _ cw _ < <(tool client)
expect "Effacer brings the window back to 273" "$cw" 273
at_right_edge 96

# --- the hint ------------------------------------------------------------------------------
at Edit1
poll 3 eval '[ "$(tool hint)" != none ]'
expect "after a rest the hint shows over the field" "$(tool hint)" "Realisé Par : Vardelin"
read -r _ _ hint_w96 hint_h96 < <(tool hint-rect)
sleep 3.2
expect "it hides after 2500 ms" "$(tool hint)" none
at Label1
poll 2 eval '[ "$(tool hint)" != none ]' && pass "another control of the band shows it at once" || fail "no hint on Label1"
at BitBtn2
sleep 1.2
expect "no hint over the command band" "$(tool hint)" none

# --- closing: every way ends with 0 ----------------------------------------------------------
click_on BitBtn3
stopped "Fermer"
start
tool close-form
stopped "Close in the window menu"
start
click_on Edit1
keys alt+F4
stopped "Alt+F4"
start
tool close-owner
stopped "Close on the taskbar button"
start
expect "asked whether the logon may end, it consents" "$(tool end-session)" "may end"
stopped "the end of the logon"

# --- colours: the system's own, the red labels, and high contrast -------------------------------
# commonest N X Y W H: the N commonest colours of a part of the screen,
# commonest first: "RRGGBB RRGGBB...".
commonest() {
  import -window root "$tmp/colours.png"
  convert "$tmp/colours.png" -crop "${4}x$5+$2+$3" +repage -depth 8 -format %c histogram:info:- |
    sort -rn | awk -v n="$1" 'NR <= n { match($0, /#[0-9A-Fa-f]+/); printf "%s%s", (NR > 1 ? " " : ""), tolower(substr($0, RSTART + 1, 6)) }'
}
# colours: inside Label3, its band's colour and its text's.
colours() {
  local x y w h
  read -r x y w h < <(tool rect Label3)
  commonest 2 "$x" "$y" "$w" "$h"
}
# strip: the client area's last two rows, the form's own button face below
# the bands.
strip() {
  local x y w h
  read -r x y w h < <(tool client)
  commonest 1 $((x + 4)) $((y + h - 2)) $((w - 8)) 2
}
# The system's colours as a user's dark scheme sets them (Control Panel\Colors),
# and back to what the prefix had.
dark_colours=("ButtonFace 66 66 69" "Window 61 61 61" "WindowText 255 255 255" "ButtonText 255 255 255")
saved_colours=()
scheme() {
  local entry name
  if [ "$1" = dark ]; then
    saved_colours=()
    for entry in "${dark_colours[@]}"; do
      name=${entry%% *}
      saved_colours+=("$name $(wine reg query 'HKCU\Control Panel\Colors' /v "$name" 2>/dev/null | tr -d '\r' |
        awk -v n="$name" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }')")
      wine reg add 'HKCU\Control Panel\Colors' /v "$name" /t REG_SZ /d "${entry#* }" /f >/dev/null 2>&1
    done
  else
    for entry in "${saved_colours[@]}"; do
      wine reg add 'HKCU\Control Panel\Colors' /v "${entry%% *}" /t REG_SZ /d "${entry#* }" /f >/dev/null 2>&1
    done
    saved_colours=()
  fi
}
# Wine has no high contrast to switch on: the program's stand-in says it is on.
# The band and the result keep the form's own white and red but under high
# contrast; the strip below the bands is always the system's button face.
while read -r mode on band ink; do
  [ "$mode" = dark ] && scheme dark
  start IRG2008_HIGHCONTRAST_STANDIN=$on
  calc 18000
  xdotool mousemove 1000 740
  sleep 0.3
  expect "$mode: the result band's background and the result's text" "$(colours)" "$band $ink"
  expect "$mode: the strip below the bands is the system's button face" "$(strip)" "$(tool syscolor 15)"
  tool close-form
  stopped "$mode: Close"
  [ "$mode" = dark ] && scheme light
done <<COLOURS
default 0 ffffff ff0000
dark 0 ffffff ff0000
high-contrast 1 $(tool syscolor 15) $(tool syscolor 18)
COLOURS
[ "$(tool syscolor 15)" != 424245 ] && pass "the dark scheme is undone" || fail "the dark scheme stayed on the prefix"

# --- the show command of the start-up information ----------------------------------------------
winexe=$(winepath -w "$tmp/IRG2008.EXE" 2>/dev/null)
wine "$tmp/wintool.exe" start 3 "$winexe" >/dev/null 2>&1 &
app=$!
tool wait 30 >/dev/null || fail "no window with the show command 3"
expect "show command 3: the window is maximised" "$(tool state | cut -d' ' -f1)" form=visible,maximized
tool close-form
stopped "the maximised window's Close"
wine "$tmp/wintool.exe" start 7 "$winexe" >/dev/null 2>&1 &
app=$!
tool wait 30 >/dev/null || fail "no window with the show command 7"
sleep 0.5
expect "show command 7: only the taskbar button, minimised" "$(tool state)" "form=hidden,normal owner=visible,minimized"
tool restore
poll 5 eval '[ "$(tool state | cut -d" " -f1)" = form=visible,normal ]' &&
  pass "restored from the taskbar, the window comes up normal" || fail "restore: $(tool state)"
tool close-owner
stopped "Close after the restore"

# --- scaling: the system at 120 and 144 pixels per inch ----------------------------------------
for ppi in 120 144; do
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$ppi" /f >/dev/null 2>&1
  wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
  start
  read -r _ _ w h < <(tool client)
  # One ratio r gives both sides: round(273 r) = w and round(192 r) = h.
  awk -v w="$w" -v h="$h" 'BEGIN { lo = (w - 0.5) / 273; hi = (w + 0.5) / 273
      if ((h - 0.5) / 192 > lo) lo = (h - 0.5) / 192; if ((h + 0.5) / 192 < hi) hi = (h + 0.5) / 192
      exit !(w > 273 && lo <= hi) }' &&
    pass "$ppi: the window grows in proportion (${w}x$h)" || fail "$ppi: the client area ${w}x$h is not 273x192 grown in proportion"
  read -r cx cy _ _ < <(tool client)
  import -window root "$tmp/root.png"
  convert "$tmp/root.png" -crop "${w}x$h+$cx+$cy" +repage "$shots/windows-dpi$ppi.png"
  calc 18000
  shows "$ppi: 18000 then Alt+C shows 600" Label3 600
  at_right_edge "$ppi"
  # The hint's font and frame grow with the screen's resolution.
  at Edit1
  if poll 3 eval '[ "$(tool hint)" != none ]'; then
    read -r _ _ hw hh < <(tool hint-rect)
    want=$(((hint_h96 * ppi + 48) / 96))
    [ "$hw" -gt "$hint_w96" ] && [ "$hh" -gt "$hint_h96" ] && [ $((hh - want)) -le 2 ] && [ $((want - hh)) -le 2 ] &&
      pass "$ppi: the hint grows with the resolution (${hw}x$hh, ${hint_w96}x$hint_h96 at 96)" ||
      fail "$ppi: the hint is ${hw}x$hh (${hint_w96}x$hint_h96 at 96, about $want high wanted)"
  else
    fail "$ppi: no hint over the field"
  fi
  xdotool mousemove 1000 740
  tool close-form
  stopped "$ppi: Close"
done
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
wineserver -k 2>/dev/null; wineserver -w 2>/dev/null

# --- the fatal box: no form definition --------------------------------------------------------
cp "$noform" "$tmp/IRG2008.EXE"
wine "$tmp/IRG2008.EXE" >/dev/null 2>&1 &
app=$!
if poll 20 eval '[ "$(tool fatal)" != none ]'; then
  IFS=$'\t' read -r caption message < <(tool fatal)
  expect "no form definition: the fatal box's caption" "$caption" "Erreur d'application"
  case "$message" in
  "Exception EResNotFound dans le module IRG2008.EXE à "*".?Ressource TForm1 non trouvée.")
    pass "it names EResNotFound, the module and the missing definition" ;;
  *) fail "the fatal box reads: $message" ;;
  esac
  tool fatal-ok >/dev/null
else
  fail "no fatal box"
fi
finish
expect "the fatal box ends the program with exit code 1" "$code" 1
app=0
cp "$exe" "$tmp/IRG2008.EXE"

# --- the decimal separator: the user's at start, reloaded on the broadcast ------------------
locales=$tmp/locales
if build_test_locale "$locales" fr_FR && build_test_locale "$locales" C; then
  # The real setting: a program started under a French locale reads the comma.
  export LOCPATH=$locales LANG=fr_FR.UTF-8
  wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
  start
  calc 30000,0005
  shows "under fr_FR the separator is the comma: 30000,0005 gives 2500,0001" Label3 2500,0001
  calc 30000,01
  shows "under fr_FR 30000,01 gives 2500,003" Label3 2500,003
  keys ctrl+shift+c
  poll 5 eval '[ "$(tool clipboard)" = 2500,003 ]'
  expect "Ctrl+Shift+C copies it as shown, with its comma" "$(tool clipboard)" 2500,003
  tool close-form
  stopped "Close under fr_FR"
  export LANG=C.UTF-8
  unset LOCPATH
  wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
else
  echo "     (no fr_FR locale could be built: the French start is not checked)"
fi
# The reload. Wine keeps a running program's locale values whatever changes
# (registry, the prefix's locale), so the system's setting is a stand-in
# file here; the broadcast and the reload are the program's own.
standin=$tmp/sdecimal
printf , >"$standin"
start IRG2008_SDECIMAL_STANDIN="$(winepath -w "$standin" 2>/dev/null)"
calc 30000,0005
shows "the setting says comma: 30000,0005 gives 2500,0001" Label3 2500,0001
printf . >"$standin"
calc 30000,0005
shows "the setting changed, no broadcast yet: still the comma" Label3 2500,0001
tool setting-change
calc 30000.0005
shows "after WM_SETTINGCHANGE: 30000.0005 gives 2500.0001" Label3 2500.0001
calc 30000,0005
wait_box && pass "and 30000,0005 is no amount any more" || fail "30000,0005 still taken after the change"
keys Return
printf ',,' >"$standin"
tool setting-change
calc 1.5e4
shows "a setting of two characters gives the full stop" Label3 0
tool close-form
stopped "Close after the separator changes"

wineserver -k 2>/dev/null
echo "$failures failure(s); screenshot: $shots/windows-bands.png"
[ "$failures" -eq 0 ]
