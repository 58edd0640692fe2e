#!/usr/bin/env bash
# irg2008 as a screen reader meets it: on a private X server with openbox, in
# a private session bus with the AT-SPI bus started on it, walked and driven
# by a11y_check.py through pyatspi.
#   a11y_test.sh IRG2008 A11Y_CHECK_PY
set -u
bin=$1 check=$2
launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3 # the one pyatspi is installed for

if [ -z "${IRG_A11Y_INSIDE:-}" ]; then
  for tool in Xvfb openbox xprop xclip dbus-run-session "$launcher" "$python"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (bash scripts/deps.sh installs it)"; exit 77; }
  done
  "$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
  # The session bus ends with this run, and every service it started with it.
  IRG_A11Y_INSIDE=1 exec dbus-run-session -- bash "$0" "$@"
fi

source "$(dirname "$0")/../xsession.sh"
begin_session
start_display
unset LC_ALL LC_NUMERIC QT_QPA_PLATFORM QT_ACCESSIBILITY
export LANG=C.UTF-8 XDG_RUNTIME_DIR="$tmp"

"$launcher" --launch-immediately >"$tmp/launcher.log" 2>&1 &
pids+=($!)
a11y_bus_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
poll 10 a11y_bus_up ||
  { echo "FAIL - the AT-SPI bus did not start"; cat "$tmp/launcher.log"; exit 1; }

# A screen reader running is what switches Qt's bridge on; the variable does
# the same without one.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bin" >"$tmp/app.log" 2>&1 &
app=$!
"$python" -u "$check" "$(basename "$bin")"
status=$?
finish
expect "Fermer pressed through the bus ends the program with 0" "$code" 0
[ "$failures" -eq 0 ] || status=1
[ "$status" -eq 0 ] || { echo "--- program output"; cat "$tmp/app.log"; }
exit "$status"
