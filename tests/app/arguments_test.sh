#!/usr/bin/env bash
# irg2008 reads no argument: Qt's own options on its command line change
# nothing (same window pixels, place, title, taskbar title, class), on a
# private X server with openbox. Qt's environment variables still apply.
#   arguments_test.sh IRG2008
set -u
bin=$1

for tool in Xvfb openbox xdotool xprop xwininfo import compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (bash scripts/deps.sh installs it)"; exit 77; }
done

source "$(dirname "$0")/../xsession.sh"
begin_session
start_display
unset LC_ALL LC_NUMERIC QT_QPA_PLATFORM QT_STYLE_OVERRIDE
export LANG=C.UTF-8 XDG_RUNTIME_DIR="$tmp"

app=0 main='' owner=''
# start PROGRAM [ARGS...]: runs it and waits for its window "Form1" and the
# taskbar window it is transient for.
start() {
  "$@" >"$tmp/app.log" 2>&1 &
  app=$!
  main='' owner=''
  poll 10 eval 'main=$(xdotool search --all --onlyvisible --pid "$app" --name "^Form1\$" 2>/dev/null | head -1); [ -n "$main" ]' ||
    { cat "$tmp/app.log"; return 1; }
  poll 5 eval 'owner=$(xprop -id "$main" WM_TRANSIENT_FOR 2>/dev/null | awk "/window id/ {print \$NF}"); [ -n "$owner" ]'
}
stop() {
  kill -TERM "$app" 2>/dev/null
  poll 5 eval '! kill -0 "$app" 2>/dev/null'
  kill -KILL "$app" 2>/dev/null
  wait "$app" 2>/dev/null
}
# state NAME: what the arguments could change, in $tmp/NAME.txt and
# $tmp/NAME.png (the client area).
state() {
  {
    xwininfo -id "$main" | awk '/Absolute upper-left|Width:|Height:/'
    xprop -id "$main" WM_NAME WM_CLASS
    xprop -id "$owner" WM_NAME
  } >"$tmp/$1.txt"
  xdotool mousemove 1000 700 # the pointer away from the window: no hint
  import -window "$main" "$tmp/$1.png" 2>/dev/null
}
same() { # same NAME: NAME's state equals the plain start's
  cmp -s "$tmp/plain.txt" "$tmp/$1.txt" && [ "$(compare -metric AE "$tmp/plain.png" "$tmp/$1.png" null: 2>&1)" = 0 ]
}

echo '* { background: blue; color: green; }' >"$tmp/blue.qss"
start "$bin" || { fail "no window without arguments"; exit 1; }
sleep 1 # openbox has placed and focused it
state plain
stop

n=0
for args in "-reverse" "-qwindowtitle Autre" "-style fusion" "-platform offscreen" "-display :4242" \
  "-geometry 400x300+10+10" "-qwindowgeometry 400x300+10+10" "-name autre" "-stylesheet $tmp/blue.qss" \
  "-platformtheme gtk3" "-- -reverse" "1234 Calcul"; do
  n=$((n + 1))
  # shellcheck disable=SC2086 # one word per option
  if ! start "$bin" $args; then
    fail "$args: no window on the X display"
    continue
  fi
  poll 5 eval 'state a$n; same a$n' && pass "$args changes nothing" || {
    fail "$args changes the window: $(diff "$tmp/plain.txt" "$tmp/a$n.txt" | tr '\n' ' ')"
    cp "$tmp/a$n.png" "${IRG_TEST_SHOTS:-$tmp}/arguments-$n.png" 2>/dev/null
  }
  stop
done

# The environment still reaches Qt: on the offscreen platform no window
# comes to the X display, and the program runs until asked to end.
QT_QPA_PLATFORM=offscreen "$bin" >"$tmp/app.log" 2>&1 &
app=$!
sleep 1.5
expect "QT_QPA_PLATFORM=offscreen in the environment: no window on X" \
  "$(xdotool search --all --onlyvisible --pid "$app" --name '^Form1$' 2>/dev/null)" ""
kill -0 "$app" 2>/dev/null && pass "QT_QPA_PLATFORM=offscreen: the program runs" || fail "QT_QPA_PLATFORM=offscreen: the program ended"
stop
exit $((failures > 0))
