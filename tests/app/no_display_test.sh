#!/usr/bin/env bash
# Without a display the window cannot come: one line on standard error that
# names the display, status 1, and no abort (Qt's own reaction is an abort
# with a core dump).
#   no_display_test.sh IRG2008
set -u
source "$(dirname "$0")/../xsession.sh" # the session's directory and the checks; no display here
bin=$1
begin_session
name=$(basename "$bin")

# case DESCRIPTION WANTED_LINE VAR=value...: runs the program in a clean
# environment with those variables.
case_() {
  local what=$1 want=$2 code lines
  shift 2
  (ulimit -c 0; exec env -i PATH="$PATH" HOME="$tmp" XDG_RUNTIME_DIR="$tmp" LANG=C.UTF-8 "$@" "$bin") \
    >"$tmp/out" 2>"$tmp/err" </dev/null
  code=$?
  lines=$(wc -l <"$tmp/err")
  if [ "$code" = 1 ] && [ "$lines" = 1 ] && [ "$(cat "$tmp/err")" = "$want" ] && [ ! -s "$tmp/out" ]; then
    pass "$what: status 1 and one line"
  else
    fail "$what: status $code, $lines lines on standard error, want 1 and '$want':"
    sed 's/^/       /' "$tmp/err" "$tmp/out"
  fi
}

case_ "no DISPLAY, no WAYLAND_DISPLAY" \
  "$name: cannot open a display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
case_ "an X display that does not exist" \
  "$name: cannot open a display (QT_QPA_PLATFORM=xcb DISPLAY=:999)" QT_QPA_PLATFORM=xcb DISPLAY=:999
case_ "a Wayland display that does not exist, in a Wayland session" \
  "$name: cannot open a display (WAYLAND_DISPLAY=irg2008-none)" WAYLAND_DISPLAY=irg2008-none XDG_SESSION_TYPE=wayland
case_ "a platform Qt does not have" \
  "$name: cannot open a display (QT_QPA_PLATFORM=none DISPLAY=:999)" QT_QPA_PLATFORM=none DISPLAY=:999
exit $((failures > 0))
