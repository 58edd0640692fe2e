#!/usr/bin/env bash
# irg2008 in a Wayland session: weston without a screen (headless backend,
# pixman renderer), the program started with only WAYLAND_DISPLAY and
# XDG_SESSION_TYPE set, as a Wayland desktop starts it. Qt must run it
# natively: one toplevel surface titled Form1 whose app id is the desktop
# entry's name, the four bands on screen (weston-screenshooter), nothing on
# standard error, and SIGTERM ends it with 0.
#   wayland_test.sh IRG2008 DESKTOP_ENTRY BANDS_PY
set -u
bin=$1 entry=$2 bands=$3
python=/usr/bin/python3

for tool in weston weston-screenshooter convert "$python"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (bash scripts/deps.sh installs it)"; exit 77; }
done
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  { echo "SKIP: Qt's Wayland platform (qt6-wayland) is not installed"; exit 77; }

source "$(dirname "$0")/../xsession.sh" # checks and polling; no X server here
begin_session
chmod 700 "$tmp"
export XDG_RUNTIME_DIR=$tmp
socket=irg2008-wayland

# --debug: screenshots are a debugging protocol; the proto scope logs every
# request, among them the app id and the title.
weston --backend=headless-backend.so --use-pixman --socket="$socket" --debug --idle-time=0 \
  --log="$tmp/weston.log" --logger-scopes=log,proto >"$tmp/weston.out" 2>&1 &
pids+=($!)
poll 20 test -S "$tmp/$socket" || { echo "FAIL - weston did not start"; cat "$tmp/weston.out" "$tmp/weston.log"; exit 1; }

env -u DISPLAY -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME -u LC_ALL -u LC_NUMERIC \
  WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland LANG=C.UTF-8 "$bin" >"$tmp/app.out" 2>"$tmp/app.err" &
app=$!
titled() { grep -q 'xdg_toplevel@[0-9]*\.set_title("Form1")' "$tmp/weston.log"; }
poll 20 titled || { fail "no Wayland toplevel titled Form1"; cat "$tmp/app.err"; exit 1; }

want=$(basename "$entry" .desktop)
expect "the app id is the desktop entry's name" \
  "$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\(.*\)").*/\1/p' "$tmp/weston.log" | sort -u)" "$want"
expect "one toplevel surface: the window, no owner window" "$(grep -c 'xdg_surface@[0-9]*\.get_toplevel(' "$tmp/weston.log")" 1

# The window shows its bands once it has been drawn: screenshots until then.
mkdir "$tmp/shots"
shoot() {
  rm -f "$tmp"/shots/*.png
  (cd "$tmp/shots" && WAYLAND_DISPLAY="$socket" weston-screenshooter >/dev/null 2>&1) || return 1
  local png
  png=$(ls "$tmp"/shots/*.png 2>/dev/null | head -1)
  [ -n "$png" ] && convert "$png" -depth 8 ppm:- | "$python" "$bands" >"$tmp/bands.out"
}
poll 15 shoot
cat "$tmp/bands.out"
grep -q '^FAIL' "$tmp/bands.out" && failures=$((failures + 1))
if [ -n "${IRG_TEST_SHOTS:-}" ]; then mkdir -p "$IRG_TEST_SHOTS" && cp "$tmp"/shots/*.png "$IRG_TEST_SHOTS/wayland.png"; fi

kill -TERM "$app"
finish
expect "SIGTERM ends the program with 0" "$code" 0
expect "nothing on standard error (no X11 part tried, no warning)" "$(cat "$tmp/app.err")" ""
exit $((failures > 0))
