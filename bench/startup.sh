#!/usr/bin/env bash
# Start-up of irg2008 against a bare Qt window with the same controls
# (bench_bare_window), under Xvfb with openbox started here on a free display:
# from exec to the window "Form1" mapped and painted, and the resident memory
# one second later. Rounds are interleaved (bare, irg2008, bare, ...) so that
# both see the same machine; medians and ratios at the end. The CPU time the
# program used up to the paint (all threads) is printed too: on a busy
# machine it is steadier than the time to the window.
#   bash bench/startup.sh BUILD_DIR [ROUNDS]      (15 rounds unless given)
# The programs to compare can be changed with IRG_BENCH_PROGRAM and
# IRG_BENCH_BARE (paths).
# On a busy machine times drift by tens of per cent; instructions do not.
# Counted up to each window's first paint (on the same display and buses):
#   valgrind --tool=callgrind --dump-after='QWidgetRepaintManager::paintAndFlush*' PROGRAM
# then add the parts (callgrind.out.PID.1, .2, ...) up to the one that
# paints "Form1" (irg2008 paints its 1x1 taskbar window first).
set -eu
build=${1:?usage: startup.sh BUILD_DIR [ROUNDS]}
rounds=${2:-15}
irg=${IRG_BENCH_PROGRAM:-$build/app/irg2008}
bare=${IRG_BENCH_BARE:-$build/bench/bench_bare_window}
waiter=$build/bench/bench_startup_waiter
for f in "$irg" "$bare" "$waiter"; do [ -x "$f" ] || { echo "missing $f (build it first)" >&2; exit 1; }; done
for tool in Xvfb openbox xprop; do command -v $tool >/dev/null || { echo "missing $tool" >&2; exit 1; }; done

tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$tmp/display")"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
# A desktop session has a session bus and a system bus: a private
# dbus-daemon stands in for both (without one, libdbus would try to launch a
# bus through X11 in every program). No desktop's platform theme.
unset QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP DESKTOP_SESSION
export LANG=C.UTF-8 XDG_RUNTIME_DIR="$tmp"
chmod 700 "$tmp"
if command -v dbus-daemon >/dev/null; then
  dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$tmp/bus"
  pids+=("$(sed -n 2p "$tmp/bus")")
  export DBUS_SESSION_BUS_ADDRESS="$(head -1 "$tmp/bus")"
  export DBUS_SYSTEM_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"
else
  echo "note: no dbus-daemon, the programs run without buses" >&2
  unset DBUS_SESSION_BUS_ADDRESS
fi

# One launch: "MAP_MS PAINT_MS RSS_KB CPU_MS" appended to $2.
once() { "$waiter" -- "$1" >>"$2" 2>>"$tmp/errors" || { echo "failed: $1" >&2; cat "$tmp/errors" >&2; exit 1; }; }

once "$bare" "$tmp/warm" # the first launches fill the caches for both
once "$irg" "$tmp/warm"
for _ in $(seq "$rounds"); do
  once "$bare" "$tmp/bare"
  once "$irg" "$tmp/irg"
done

# Median of column $1 of file $2.
median() {
  awk -v c="$1" '{print $c}' "$2" | sort -g |
    awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'
}
list() { awk -v c="$1" '{printf "%s%s", (NR > 1 ? " " : ""), $c}' "$2"; }

bm=$(median 1 "$tmp/bare"); bp=$(median 2 "$tmp/bare"); br=$(median 3 "$tmp/bare"); bc=$(median 4 "$tmp/bare")
im=$(median 1 "$tmp/irg"); ip=$(median 2 "$tmp/irg"); ir=$(median 3 "$tmp/irg"); ic=$(median 4 "$tmp/irg")
echo "rounds: $rounds, interleaved, under Xvfb $DISPLAY with openbox${DBUS_SESSION_BUS_ADDRESS:+ and a private D-Bus}"
echo "bare window painted (ms): $(list 2 "$tmp/bare")"
echo "irg2008 painted (ms):     $(list 2 "$tmp/irg")"
echo "bare window RSS (kB):     $(list 3 "$tmp/bare")"
echo "irg2008 RSS (kB):         $(list 3 "$tmp/irg")"
awk -v bm="$bm" -v bp="$bp" -v br="$br" -v bc="$bc" -v im="$im" -v ip="$ip" -v ir="$ir" -v ic="$ic" 'BEGIN {
  printf "%-22s %10s %10s %8s\n", "median", "bare", "irg2008", "ratio"
  printf "%-22s %10.1f %10.1f %8.3f\n", "mapped (ms)", bm, im, im / bm
  printf "%-22s %10.1f %10.1f %8.3f\n", "painted (ms)", bp, ip, ip / bp
  printf "%-22s %10.1f %10.1f %8.3f\n", "CPU to painted (ms)", bc, ic, ic / bc
  printf "%-22s %10.0f %10.0f %8.3f\n", "RSS after 1 s (kB)", br, ir, ir / br
}'
