# Shared by the Windows window's jobs: one X server and one Wine server on
# the prefix of the tests (started once by window_test.sh, which sources every
# job in turn on the same display), the program as IRG2008.EXE, readings from
# outside through irg_wintool.exe, keys and pointer through xdotool.
# Sourced with: IRG2008.EXE IRG2008-NOFORM.EXE IRG_WINTOOL.EXE SHOTS_DIR as $1..$4.
set -u
exe=$1 noform=$2 tool_exe=$3 shots=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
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
