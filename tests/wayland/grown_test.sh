#!/usr/bin/env bash
# The widest tax in a Wayland session: weston places a toplevel itself and
# keeps its top left corner where it is when it grows, so a grown window
# would hang past the output's right edge; the program maps it anew and
# weston places it whole. The output is 420x320, so that the grown window
# fits only near its left edge. No input device reaches a headless weston:
# the window is driven through the AT-SPI bus. Then an error box, attached
# to the main window.
#   grown_test.sh IRG2008 BANDS_PY DRIVE_PY
set -u
bin=$1 bands=$2 drive=$3
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher

if [ -z "${IRG_WAYLAND_INSIDE:-}" ]; then
  for tool in weston weston-screenshooter convert dbus-run-session "$launcher" "$python"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (bash scripts/deps.sh installs it)"; exit 77; }
  done
  compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    { echo "SKIP: Qt's Wayland platform (qt6-wayland) is not installed"; exit 77; }
  "$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
  IRG_WAYLAND_INSIDE=1 exec dbus-run-session -- bash "$0" "$@"
fi

source "$(dirname "$0")/../xsession.sh"
begin_session
chmod 700 "$tmp"
export XDG_RUNTIME_DIR=$tmp
socket=irg2008-grown

"$launcher" --launch-immediately >"$tmp/launcher.log" 2>&1 &
pids+=($!)
weston --backend=headless-backend.so --use-pixman --width=420 --height=320 --socket="$socket" --debug \
  --idle-time=0 --log="$tmp/weston.log" --logger-scopes=log,proto >"$tmp/weston.out" 2>&1 &
pids+=($!)
poll 20 test -S "$tmp/$socket" || { echo "FAIL - weston did not start"; cat "$tmp/weston.out" "$tmp/weston.log"; exit 1; }

env -u DISPLAY -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME -u LC_ALL -u LC_NUMERIC \
  WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland LANG=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  "$bin" >"$tmp/app.out" 2>"$tmp/app.err" &
app=$!

mkdir "$tmp/shots"
# shoot WIDTH: a screenshot of the output, its bands checked for a client
# area WIDTH pixels wide (bands.py).
shoot() {
  rm -f "$tmp"/shots/*.png
  (cd "$tmp/shots" && WAYLAND_DISPLAY="$socket" weston-screenshooter >/dev/null 2>&1) || return 1
  local png
  png=$(ls "$tmp"/shots/*.png 2>/dev/null | head -1)
  [ -n "$png" ] && convert "$png" -depth 8 ppm:- | "$python" "$bands" "$1" >"$tmp/bands.out"
}
poll 15 shoot 273 || { fail "the window never showed its bands"; cat "$tmp/bands.out" "$tmp/app.err"; }

"$python" "$drive" "$(basename "$bin")" 922337203685477.5807 || fail "the window could not be driven over the bus"
# 373: the client area's width for the widest tax at 96 pixels per inch.
if poll 15 shoot 373; then
  pass "the grown window is whole on the output"
else
  fail "the grown window is not whole on the output"
fi
cat "$tmp/bands.out"
if [ -n "${IRG_TEST_SHOTS:-}" ]; then mkdir -p "$IRG_TEST_SHOTS" && cp "$tmp"/shots/*.png "$IRG_TEST_SHOTS/wayland-grown.png"; fi

# An error box: a toplevel with the main window as its parent, so that the
# compositor keeps it with the window. (Qt draws the title bar here, with its
# three buttons on every window, whatever the window's flags.)
"$python" "$drive" "$(basename "$bin")" 12a || fail "the window could not be driven over the bus"
boxed() { grep -q 'xdg_toplevel@[0-9]*\.set_title("irg2008")' "$tmp/weston.log"; }
poll 10 boxed || fail "no error box"
sleep 1
(cd "$tmp/shots" && rm -f ./*.png && WAYLAND_DISPLAY="$socket" weston-screenshooter >/dev/null 2>&1)
if [ -n "${IRG_TEST_SHOTS:-}" ]; then cp "$tmp"/shots/*.png "$IRG_TEST_SHOTS/wayland-box.png"; fi
box_toplevel=$(sed -n 's/.*rq \(xdg_toplevel@[0-9]*\)\.set_title("irg2008").*/\1/p' "$tmp/weston.log" | tail -1)
parent=$(sed -n "s/.*rq $box_toplevel\.set_parent(\(xdg_toplevel@[0-9]*\)).*/\1/p" "$tmp/weston.log" | tail -1)
form_toplevel=$(sed -n 's/.*rq \(xdg_toplevel@[0-9]*\)\.set_title("Form1").*/\1/p' "$tmp/weston.log" | tail -1)
expect "the error box's parent is the main window's toplevel" "${parent:-none}" "$form_toplevel"

kill -TERM "$app"
finish
expect "SIGTERM ends the program with 0" "$code" 0
exit $((failures > 0))
