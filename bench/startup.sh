#!/usr/bin/env bash
# Start-up time of irg2008 against a bare Qt window with the same controls:
# from the launch to the window "Form1" mapped on screen, under Xvfb with
# openbox, median of N runs (15 unless given).
#   bench/startup.sh BUILD_DIR [N]
set -eu
build=${1:?usage: startup.sh BUILD_DIR [N]}
runs=${2:-15}
irg=$build/app/irg2008
bare=$build/bench/bench_bare_window
for f in "$irg" "$bare"; do [ -x "$f" ] || { echo "missing $f (build it first)"; exit 1; }; done

tmp=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$tmp/display")"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
export LANG=C XDG_RUNTIME_DIR="$tmp"

# One launch: milliseconds until a window named Form1 is viewable.
once() {
  local t0 t1 pid
  t0=$(date +%s%N)
  "$1" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^Form1$' >/dev/null 2>&1; do :; done
  t1=$(date +%s%N)
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  echo $(((t1 - t0) / 1000000))
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

once "$bare" >/dev/null # warm the caches for both
once "$irg" >/dev/null
: >"$tmp/bare"
: >"$tmp/irg"
for _ in $(seq "$runs"); do # interleaved, so that both see the same machine
  once "$bare" >>"$tmp/bare"
  once "$irg" >>"$tmp/irg"
done
b=$(median <"$tmp/bare")
i=$(median <"$tmp/irg")
echo "runs: $runs"
echo "bare Qt window: median $b ms  ($(tr '\n' ' ' <"$tmp/bare"))"
echo "irg2008:        median $i ms  ($(tr '\n' ' ' <"$tmp/irg"))"
awk -v i="$i" -v b="$b" 'BEGIN {printf "ratio irg2008 / bare: %.2f\n", i / b}'
