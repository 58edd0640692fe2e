#!/usr/bin/env bash
# The start-up show command a launcher gives, under openbox: 7 (minimised)
# brings only the taskbar entry, and the window comes up normal when the
# application is restored; 3 (maximised) gives the maximised state, which
# the window manager records while it keeps the fixed size. The command is
# given to the program as the tests of the application object give it
# (e2e_helper show N runs the calculator with it).
#   show.sh IRG2008 E2E_HELPER SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

start_display
cp "$helper" "$tmp/irg2008"
owner=''
# start_with N: the calculator started with show command N; sets app, main
# (Form1, mapped or not) and owner (the taskbar entry).
start_with() {
  "$tmp/irg2008" show "$1" >"$tmp/app.log" 2>&1 &
  app=$!
  find_windows() {
    main=$(xdotool search --all --pid "$app" --name '^Form1$' 2>/dev/null | head -1)
    owner=$(xdotool search --all --pid "$app" --name '^irg2008$' 2>/dev/null | head -1)
    [ -n "$main" ] && [ -n "$owner" ]
  }
  poll 20 find_windows || { echo "FAIL - the program's windows never appeared"; cat "$tmp/app.log"; exit 1; }
}
map_state() { xwininfo -id "$1" 2>/dev/null | awk '/Map State/ {print $3}'; }
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state/ {print $3}'; }
net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed 's/^[^=]*= *//'; }
stopped() {
  poll 10 eval '! kill -0 $app 2>/dev/null' || { kill "$app"; return 1; }
  wait "$app"
}

# --- 7: minimised, only the taskbar entry ---------------------------------
start_with 7
if poll 10 eval '[ "$(wm_state "$owner")" = Iconic ]'; then
  pass "7: the taskbar entry is iconic"
else
  fail "7: the taskbar entry is $(wm_state "$owner"), not iconic"
fi
sleep 1 # a window that comes up late comes up within this
expect "7: the window is not on screen" "$(map_state "$main")" IsUnMapped
expect "7: the window manager knows only the taskbar entry" "$(client_windows "$app")" "$owner"
xdotool windowactivate "$owner"
poll 10 eval '[ "$(map_state "$main")" = IsViewable ]' && pass "7, restored: the window is on screen" ||
  fail "7, restored: the window is $(map_state "$main")"
poll 10 eval '[ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]' && pass "7, restored: the window is active" ||
  fail "7, restored: the active window is $(xdotool getactivewindow 2>/dev/null), not $main"
expect "7, restored: in its normal state" "$(wm_state "$main")" Normal
expect "7, restored: neither maximised nor hidden, still off the taskbar" "$(net_state "$main")" _NET_WM_STATE_SKIP_TASKBAR
expect "7, restored: at its designed size" "$(client_size)" 273x192
expect "7, restored: the taskbar entry is normal again" "$(wm_state "$owner")" Normal
keep_window show7-restored
pointer_away
type_text 18000
keys alt+c
render_bands r600 600
expect_band "7, restored: the window calculates (18000 gives 600)" r600
keys alt+F4
stopped && pass "7: Alt+F4 ends the program with 0" || fail "7: the program did not end with 0"

# --- 3: maximised --------------------------------------------------------
start_with 3
poll 10 eval '[ "$(map_state "$main")" = IsViewable ]' && pass "3: the window is on screen" ||
  fail "3: the window is $(map_state "$main")"
poll 10 eval '[ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]' && pass "3: the window is active" ||
  fail "3: the window is not active"
state=$(net_state "$main")
case "$state" in
  *_NET_WM_STATE_MAXIMIZED_VERT*_NET_WM_STATE_MAXIMIZED_HORZ* | *_NET_WM_STATE_MAXIMIZED_HORZ*_NET_WM_STATE_MAXIMIZED_VERT*)
    pass "3: the window manager holds it maximised ($state)" ;;
  *) fail "3: the window manager's state is '$state', not maximised" ;;
esac
# A fixed-size window keeps its size: min = max, which openbox honours.
expect "3: the fixed size stays" "$(client_size)" 273x192
expect "3: the size hints stay min = max" "$(size_hints)" "273x192 273x192"
keep_window show3
keys alt+F4
stopped && pass "3: Alt+F4 ends the program with 0" || fail "3: the program did not end with 0"

# --- 10 (no command): normal ----------------------------------------------
start_with 10
poll 10 eval '[ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]' && pass "10: the window is active" ||
  fail "10: the window is not active"
expect "10: normal, off the taskbar" "$(net_state "$main")" _NET_WM_STATE_SKIP_TASKBAR
keys alt+F4
stopped && pass "10: Alt+F4 ends the program with 0" || fail "10: the program did not end with 0"
app=0
finish_test
