#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get, uses the installed
# programs as a user would, and removes the package again.
set -euo pipefail
build=${1:?build directory}
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: installing a package needs root"
  exit 77
fi
work=$(mktemp -d)
xvfb_pid= wm_pid= app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if dpkg-query -W -f='${Status}' irg2008 2>/dev/null | grep -q 'install ok installed'; then
    apt-get remove -y -qq irg2008 >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. The package, with the dependencies the tools computed.
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/irg2008_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation; do
  grep -q "$dep" <<<"$depends" || fail "the package does not depend on $dep"
done
dpkg-deb -c "$deb" >"$work/contents"
for f in ./usr/bin/irg2008 ./usr/bin/irg2008-cli ./usr/share/applications/org.irg2008.Irg2008.desktop \
         ./usr/share/metainfo/org.irg2008.Irg2008.metainfo.xml ./usr/share/man/man1/irg2008-cli.1.gz \
         ./usr/share/icons/hicolor/48x48/apps/irg2008.png ./usr/share/icons/hicolor/scalable/apps/irg2008.svg; do
  grep -q " $f\$" "$work/contents" || fail "$f is not in the package"
done
if grep -qE 'noform|_tests|bench' "$work/contents"; then fail "test programs in the package"; fi

# 2. Installed as a user would.
apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
desktop-file-validate /usr/share/applications/org.irg2008.Irg2008.desktop || fail "desktop entry"
appstreamcli validate --no-net /usr/share/metainfo/org.irg2008.Irg2008.metainfo.xml >/dev/null || fail "AppStream metadata"

# 3. The installed batch tool.
[ "$(/usr/bin/irg2008-cli --separator . 18000)" = 600 ] || fail "irg2008-cli 18000"
[ "$(printf '30000.0005\n' | /usr/bin/irg2008-cli --separator .)" = 2500.0001 ] || fail "irg2008-cli stdin"

# 4. The installed window under a real X server and window manager, in a
# session as a login gives it (a private runtime directory, no foreign bus).
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
unset DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM
tmp=$work pids=()
source "$(dirname "$0")/../xsession.sh"
fail() { echo "FAIL: $*" >&2; exit 1; } # here a failure ends the test at once
start_display
xvfb_pid=${pids[0]} wm_pid=${pids[1]}
env -u QT_QPA_PLATFORM /usr/bin/irg2008 >"$work/irg2008.log" 2>&1 &
app_pid=$!
win= waited=0
for _ in $(seq 600); do
  win=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1) || true
  [ -n "$win" ] && break
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/irg2008.log"; fail "irg2008 ended before its window appeared"; }
  # A freshly started openbox has been seen to leave a map request waiting
  # until some other event reaches it; a reconfigure notice is such an event.
  if [ $((++waited % 50)) -eq 0 ]; then openbox --reconfigure 2>/dev/null || true; fi
  sleep 0.1
done
[ -n "$win" ] || { cat "$work/irg2008.log"; xwininfo -root -tree | head -30; fail "no window Form1 after 60 s"; }
echo "window $win: $(xprop -id "$win" WM_NAME WM_CLASS | tr '\n' ' ')"
xprop -id "$win" WM_CLASS | grep -q '"irg2008"' || fail "window class"
# The taskbar entry (a client window of the program) carries the icon; the
# window manager lists it a moment after the main window is mapped.
icon=no
for _ in $(seq 100); do
  for w in $(xprop -root _NET_CLIENT_LIST | tr -d ',' | cut -d'#' -f2); do
    [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$app_pid" ] || continue
    xprop -id "$w" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (' && icon=yes
  done
  [ "$icon" = yes ] && break
  sleep 0.05
done
[ "$icon" = yes ] || fail "no window of irg2008 carries an icon"
xdotool windowactivate --sync "$win" key --clearmodifiers alt+F4
status=0
timeout 10 tail --pid="$app_pid" -f /dev/null || fail "irg2008 did not end after Alt+F4"
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "exit status $status after Alt+F4"

# 5. Removed cleanly.
apt-get remove -y -qq irg2008 >/dev/null 2>&1 || fail "apt-get remove"
[ ! -e /usr/bin/irg2008 ] || fail "irg2008 still installed"
echo "PASS: package built, installed, used and removed"
