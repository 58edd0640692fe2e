#!/usr/bin/env bash
# irg2008 as a person uses it, on a private X server (Xvfb) with a window
# manager (openbox), driven by xdotool.
#   window_test.sh IRG2008 IRG2008_NOFORM IRG_XCLOSE E2E_HELPER
set -u
bin=$1 noform=$2 xclose=$3 helper=$4

for tool in Xvfb openbox xdotool xprop xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (bash scripts/deps.sh installs it)"
    exit 77
  fi
done

source "$(dirname "$0")/../xsession.sh"
begin_session
source "$(dirname "$0")/../support/test-locale.sh"
# settle DESCRIPTION WANTED COMMAND: like expect, giving COMMAND's output up
# to 5 s to become WANTED (window managers and X answer asynchronously).
settle() {
  local want=$2 command=$3 got=''
  poll 5 eval 'got=$(eval "$command" 2>/dev/null); [ "$got" = "$want" ]'
  expect "$1" "$got" "$want"
}

# --- the display and the window manager ---------------------------------
start_display
unset LC_ALL LC_NUMERIC
export LANG=C XDG_RUNTIME_DIR="$tmp"

# --- helpers -------------------------------------------------------------
app=0 main='' owner=''
# start [VAR=value...] PROGRAM: runs it and waits for its window "Form1".
start() {
  env "$@" >"$tmp/app.log" 2>&1 &
  app=$!
  main=''
  poll 5 eval 'main=$(xdotool search --all --onlyvisible --pid "$app" --name "^Form1\$" 2>/dev/null | head -1); [ -n "$main" ]' ||
    { fail "no window Form1 from $*"; cat "$tmp/app.log"; return 1; }
  owner='' # the window is made transient for the taskbar entry once mapped
  poll 5 eval 'owner=$(xprop -id "$main" WM_TRANSIENT_FOR 2>/dev/null | awk "/window id/ {print \$NF}"); [ -n "$owner" ]' ||
    fail "Form1 is not transient for the application's window"
  sleep 0.3 # let openbox finish placing and focusing it
}
# boxes: the visible error boxes of the program (its windows captioned with
# TITLE other than the 1x1 taskbar window).
boxes() {
  for w in $(xdotool search --all --onlyvisible --pid "$app" --name "^$1\$" 2>/dev/null); do
    [ "$(xwininfo -id "$w" | awk '/Width:/ {print $2}')" -gt 1 ] && echo "$w"
  done
}
wait_box() { # wait_box TITLE: the box's window, once it is there
  local title=$1 b=''
  poll 3 eval 'b=$(boxes "$title" | head -1); [ -n "$b" ]' && echo "$b"
}
type_amount() { # puts TEXT into the amount field, as typed by a person
  xdotool mousemove --window "$main" 240 62 click 1
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
}
prop() { xprop -id "$1" "$2" | sed 's/^[^=]*= //'; }

# --- title bar, taskbar entry, window class --------------------------------
start "$bin" || exit 1
expect "the title bar reads Form1" "$(prop "$main" WM_NAME)" '"Form1"'
expect "the taskbar entry carries the title from the file name" "$(prop "$owner" WM_NAME)" '"irg2008"'
expect "the window class is the title" "$(prop "$main" WM_CLASS)" '"irg2008", "irg2008"'
entries=()
for w in $(client_windows "$app"); do
  xprop -id "$w" _NET_WM_STATE | grep -q SKIP_TASKBAR && continue
  entries+=("$(printf '0x%x' "$w")")
done
expect "one taskbar entry, the application's window" "${entries[*]}" "$(printf '0x%x' "$owner")"
xprop -id "$owner" _NET_WM_ICON | grep -q 'Icon (32 x 32)' && pass "the taskbar entry bears the icon" ||
  fail "no 32x32 icon on the taskbar entry"
xdotool mousemove --window "$main" 134 171 click 1 # "Fermer"
finish; expect "Fermer ends the program with 0" "$code" 0

cp "$bin" "$tmp/IRG2008.bin"
start "$tmp/IRG2008.bin" || exit 1
expect "IRG2008.bin: taskbar title" "$(prop "$owner" WM_NAME)" '"Irg2008"'
expect "IRG2008.bin: window class" "$(prop "$main" WM_CLASS)" '"IRG2008.bin", "Irg2008"'
expect "IRG2008.bin: title bar still Form1" "$(prop "$main" WM_NAME)" '"Form1"'
xdotool windowactivate --sync "$main" key alt+F4
# Right after the window maps, a loaded openbox may drop the key as it drops
# the taskbar's Close below: pressed again, as a person would.
for try in 2 3; do
  poll $((5 * (try - 1) / 2)) eval '! kill -0 "$app" 2>/dev/null'
  kill -0 "$app" 2>/dev/null || break
  echo "note - Alt+F4 went unanswered; pressing it again"
  xdotool windowactivate --sync "$main" key alt+F4 2>/dev/null
done
finish; expect "Alt+F4 ends the program with 0" "$code" 0

# --- the other ways of closing --------------------------------------------
start "$bin" || exit 1
read -r fx fy fw < <(xwininfo -id "$(xwininfo -id "$main" -tree | awk '/Parent window id/ {print $4}')" |
  awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} END {print x, y, w}')
xdotool mousemove $((fx + fw - 10)) $((fy + 10)) click 1
finish; expect "the title bar's close button ends the program with 0" "$code" 0

start "$bin" || exit 1
"$xclose" "$owner"
# Known intermittent fault: openbox sometimes drops the first request right
# after the window maps; a second one is what a person would do.
# On a loaded machine the second can go the same way: up to three, as
# patiently as a person.
for try in 2 3; do
  poll $((5 * (try - 1) / 2)) eval '! kill -0 "$app" 2>/dev/null'
  kill -0 "$app" 2>/dev/null || break
  echo "note - the taskbar entry's Close went unanswered; asking again"
  "$xclose" "$owner"
done
finish; expect "Close on the taskbar entry ends the program with 0" "$code" 0

start "$bin" || exit 1
xdotool windowactivate --sync "$main" key alt+space
sleep 0.3
xdotool key c
finish; expect "Close in the window menu ends the program with 0" "$code" 0

# --- the frame moves and closes only; the taskbar entry minimises -------
start "$bin" || exit 1
actions=$(prop "$main" _NET_WM_ALLOWED_ACTIONS)
case $actions in
*MINIMIZE* | *MAXIMIZE* | *FULLSCREEN* | *RESIZE*) fail "the frame allows more than moving and closing: $actions" ;;
*_NET_WM_ACTION_CLOSE*_NET_WM_ACTION_MOVE* | *_NET_WM_ACTION_MOVE*_NET_WM_ACTION_CLOSE*)
  pass "the window manager allows moving and closing, no minimise, maximise or resize" ;;
*) fail "the frame cannot move and close: $actions" ;;
esac
expect "the Motif hints ask for moving and closing only" "$(prop "$main" _MOTIF_WM_HINTS)" "0x3, 0x24, 0x1a, 0x0, 0x0"
read -r fx fy < <(xwininfo -id "$(xwininfo -id "$main" -tree | awk '/Parent window id/ {print $4}')" |
  awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
# Where "Iconify" stood in openbox's window menu: it is greyed now.
xdotool windowactivate --sync "$main" key alt+space
sleep 1
xdotool mousemove $((fx + 46)) $((fy + 123)) click 1
sleep 0.5
xdotool key Escape
expect "the window menu does not minimise" "$(xwininfo -id "$main" | awk '/Map State/ {print $3}')" IsViewable
xdotool windowminimize "$owner"
settle "minimised from the taskbar entry: the window leaves the screen" IsUnMapped "xwininfo -id $main | awk '/Map State/ {print \$3}'"
settle "minimised: the taskbar entry is iconic" Iconic "xprop -id $owner WM_STATE | awk '/window state/ {print \$3}'"
xdotool windowactivate "$owner"
settle "restored: the window is back" IsViewable "xwininfo -id $main | awk '/Map State/ {print \$3}'"
settle "restored: the window is active" "$main" "xdotool getactivewindow"
kill -HUP "$app"
finish; expect "SIGHUP ends the program with 0" "$code" 0

# --- the error box -------------------------------------------------------
start "$bin" || exit 1
type_amount 12a
xdotool key alt+c
box=$(wait_box irg2008)
[ -n "$box" ] && pass "12a then Alt+C: an error box captioned with the title" || fail "no error box after 12a"
expect "exactly one box" "$(boxes irg2008 | wc -l)" 1
xdotool mousemove --window "$main" 134 171 click 1 # "Fermer" is out of reach while the box is up
sleep 0.3
kill -0 "$app" 2>/dev/null && pass "clicks on the window do nothing while the box is up" || fail "the window took a click under the box"
xdotool windowactivate --sync "$box" key Return
settle "OK closes the box" 0 "boxes irg2008 | wc -l"
settle "the window is active again after OK" "$main" "xdotool getactivewindow"
xdotool key alt+c
box=$(wait_box irg2008)
[ -n "$box" ] && pass "a second Calcul brings the same box" || fail "no box the second time"
kill -TERM "$app"
finish; expect "SIGTERM while the box is up ends the program with 0" "$code" 0

start "$bin" || exit 1
kill -TERM "$app"
finish; expect "SIGTERM ends the program with 0" "$code" 0
start "$bin" || exit 1
kill -INT "$app"
finish; expect "SIGINT ends the program with 0" "$code" 0

# --- the fatal box: the definition of TForm1 missing ---------------------
"$noform" >"$tmp/app.log" 2>&1 &
app=$!
fatal=''
poll 5 eval 'fatal=$(xdotool search --all --onlyvisible --pid "$app" --name "^Erreur d'"'"'application\$" 2>/dev/null | head -1); [ -n "$fatal" ]'
[ -n "$fatal" ] && pass "missing form: the box \"Erreur d'application\"" || fail "missing form: no fatal box"
expect "missing form: no window Form1, ever" "$(xdotool search --all --pid "$app" --name '^Form1$' 2>/dev/null | wc -l)" 0
[ -n "$fatal" ] && xdotool windowactivate --sync "$fatal" key Return
finish; expect "missing form: exit code 1 after OK" "$code" 1

# --- the separator follows the system's locale change --------------------
# A stand-in for the locale service owns org.freedesktop.locale1 on a private
# bus; each line written to it becomes the system's new locale, announced.
if command -v dbus-daemon >/dev/null && command -v gdbus >/dev/null && command -v localedef >/dev/null; then
  if build_test_locale "$tmp/locale" fr_FR; then
    dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$tmp/bus" || true
    bus=$(head -1 "$tmp/bus")
    pids+=("$(sed -n 2p "$tmp/bus")")
    # locale_service ENTRY...: the stand-in, started with the system's locale.
    locale_service() {
      rm -f "$tmp/locale-in"
      mkfifo "$tmp/locale-in"
      "$helper" locale1 "$bus" "$@" <"$tmp/locale-in" >"$tmp/locale-out" 2>&1 &
      pids+=($!)
      exec 4>"$tmp/locale-in"
      poll 5 grep -qs '^ready$' "$tmp/locale-out" || { fail "the locale service's stand-in did not start"; cat "$tmp/locale-out"; }
    }
    # announce LOCALE: the system's locale changes (from the service's owner).
    announce() {
      local sent
      sent=$(grep -c '^sent$' "$tmp/locale-out")
      echo "$1" >&4
      poll 5 eval '[ "$(grep -c "^sent\$" "$tmp/locale-out")" -gt "$sent" ]'
      sleep 0.5
    }
    # forge LOCALE: the same notice from a connection that does not own the name.
    forge() {
      DBUS_SESSION_BUS_ADDRESS="$bus" gdbus emit --session --object-path /org/freedesktop/locale1 \
        --signal org.freedesktop.DBus.Properties.PropertiesChanged \
        "'org.freedesktop.locale1'" "{'Locale': <['$1']>}" "@as []" >/dev/null
      sleep 0.5
    }
    # amount_taken TEXT: true when Calcul takes TEXT without an error box.
    amount_taken() {
      local b
      xdotool windowactivate --sync "$main"
      type_amount "$1"
      xdotool key alt+c
      b=$(wait_box irg2008)
      [ -z "$b" ] && return 0
      xdotool windowactivate --sync "$b" key Return
      sleep 0.3
      return 1
    }

    # The user's locale is the system's: changes are followed, but only
    # those its owner announces.
    locale_service LANG=C
    start LOCPATH="$tmp/locale" IRG2008_LOCALE_BUS_ADDRESS="$bus" "$bin" || exit 1
    sleep 1 # the watch starts after the first paint
    amount_taken 1,5 && fail "LANG=C: 1,5 was taken" || pass "LANG=C: 1,5 is no amount"
    forge LANG=fr_FR.UTF-8
    amount_taken 1,5 && fail "a forged change to fr_FR was believed" || pass "a forged change is ignored: 1,5 is still no amount"
    announce LANG=fr_FR.UTF-8
    amount_taken 1,5 && pass "after the owner's change to fr_FR: 1,5 is an amount" || fail "after the owner's change: 1,5 is no amount"
    amount_taken 1.5 && fail "after the change: 1.5 was taken" || pass "after the change: 1.5 is no amount"
    xdotool windowactivate --sync "$main" key alt+F4
    finish; expect "exit code 0" "$code" 0
    exec 4>&-

    # The user chose their own: fr_FR in their session, C.UTF-8 for the system.
    locale_service LANG=C.UTF-8
    start LOCPATH="$tmp/locale" LANG=fr_FR.UTF-8 IRG2008_LOCALE_BUS_ADDRESS="$bus" "$bin" || exit 1
    sleep 1
    amount_taken 30000,5 && pass "user fr_FR, system C.UTF-8: 30000,5 is an amount" || fail "user fr_FR: 30000,5 is no amount"
    announce LANG=C.UTF-8
    amount_taken 30000,5 && pass "a real change from the system leaves the user's choice: 30000,5 still an amount" ||
      fail "the system's change replaced the user's separator"
    forge LANG=C.UTF-8
    amount_taken 30000,5 && pass "a forged change too: 30000,5 still an amount" || fail "a forged change replaced the user's separator"
    xdotool windowactivate --sync "$main" key alt+F4
    finish; expect "exit code 0" "$code" 0
    exec 4>&-
  else
    fail "localedef could not build fr_FR.UTF-8 (package locales)"
  fi
else
  fail "dbus-daemon, gdbus or localedef missing (bash scripts/deps.sh installs them)"
fi

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
