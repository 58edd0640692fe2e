# Shared by the scripts that drive the real window (under X, and for its
# checks and waits under Wayland): a session's private directory and
# processes, checks printed as "ok"/"FAIL" lines, waiting for a condition or
# for the program to end, and a private X server with openbox. The display
# needs $tmp (a private directory) and the array pids (the processes ended on
# exit): begin_session makes both, or the caller its own.

# begin_session: a private directory $tmp and the array pids; on exit the
# processes in pids are ended and the directory removed.
begin_session() {
  tmp=$(mktemp -d)
  pids=()
  trap end_session EXIT
}
end_session() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$tmp"
}

failures=0
pass() { echo "ok   - $1"; }
fail() { echo "FAIL - $1"; failures=$((failures + 1)); }
expect() { # expect DESCRIPTION ACTUAL WANTED
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: got '$2', want '$3'"; fi
}

# finish: sets `code` to the exit code of the program $app, waiting up to
# 5 s; "still running" (and the program killed) when it does not end.
code=''
finish() {
  if ! poll 5 eval '! kill -0 "$app" 2>/dev/null'; then
    kill -KILL "$app"
    wait "$app" 2>/dev/null
    code="still running"
    return
  fi
  wait "$app"
  code=$?
}

# client_windows PID: the windows the window manager manages for process
# PID, one per line, in decimal.
client_windows() {
  local w
  for w in $(xprop -root _NET_CLIENT_LIST | tr -d ',' | cut -d'#' -f2); do
    [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$1" ] && printf '%d\n' "$w"
  done
  return 0
}

# poll SECONDS COMMAND...: true as soon as COMMAND succeeds, false after SECONDS.
poll() {
  local until=$((SECONDS + $1 + 1)) ; shift
  while :; do
    "$@" && return 0
    [ "$SECONDS" -ge "$until" ] && return 1
    sleep 0.05
  done
}

# --- the display ---------------------------------------------------------
# start_display [Xvfb options...]: a new X server on a display number it
# picks itself (-displayfd), with openbox on it. A server that another one
# started at the same moment pushed aside is replaced (three tries).
start_display() {
  local xvfb wm try
  for try in 1 2 3; do
    rm -f "$tmp/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 "$@" 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
    xvfb=$!
    if poll 10 eval '[ -s "$tmp/display" ]'; then
      export DISPLAY=":$(tr -d ' \n' <"$tmp/display")"
      if poll 10 eval "xprop -root >/dev/null 2>&1"; then
        openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
        wm=$!
        if poll 30 eval "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"; then
          pids+=("$xvfb" "$wm")
          return 0
        fi
        kill "$wm" 2>/dev/null
      fi
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  done
  echo "FAIL - no X server with openbox could be started"
  cat "$tmp/xvfb.log" "$tmp/openbox.log" 2>/dev/null
  exit 1
}
