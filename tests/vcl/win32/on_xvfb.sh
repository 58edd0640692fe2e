#!/usr/bin/env bash
# Runs a command with a private X server as its display, the prefix's Wine
# server started anew on it (Wine binds its desktop to the display it first
# meets) and taken down after.
#   on_xvfb.sh COMMAND [ARG...]
set -u
tmp=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null; kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
done
[ -s "$tmp/display" ] || { echo "no X server" >&2; exit 1; }
export DISPLAY=":$(tr -d ' \n' <"$tmp/display")"
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
"$@"
