#!/usr/bin/env bash
# Start-up of irg2008.exe under Wine against a minimal Win32 window of ours
# with the same controls (bench_bare_window_win32.exe), and that window again
# with an owner window like irg2008.exe's ("owner"), on Xvfb: each program
# logs the moment of its form's first WM_PAINT, in milliseconds since its
# process was created (IRG2008_PAINT_LOG), so that Wine's own start-up,
# common to all, is inside every figure. Rounds are interleaved (bare, bare
# with owner, irg2008, ...) on a warm Wine server; medians and ratios at the end,
# then the size of each executable.
#
# Wine closes its desktop (explorer.exe) soon after the last program on it
# has gone (here, within the gap between two rounds on a loaded machine), and
# the next program then starts a new one and waits for it: about a second
# more, falling on whichever program comes after such a gap. Windows keeps its
# desktop for the whole session, so Wine's notepad holds it open here for the
# whole measurement.
#
# OLD=BUILD_DIR adds that build's irg2008.exe to every round, for a before
# and after from one run (the machine's drift falls on both alike).
#   bash bench/wine-startup.sh [BUILD_DIR] [ROUNDS]   (build/windows, 15 rounds)
#   OLD=../other/build/windows bash bench/wine-startup.sh
set -eu
build=${1:-build/windows}
rounds=${2:-15}
irg=$build/app/irg2008.exe
bare=$build/bench/bench_bare_window_win32.exe
old=${OLD:+$OLD/app/irg2008.exe}
for f in "$irg" "$bare" $old; do [ -f "$f" ] || { echo "missing $f (cmake --build --preset windows)" >&2; exit 1; }; done
for t in wine wineserver Xvfb; do command -v $t >/dev/null || { echo "missing $t" >&2; exit 1; }; done

tmp=$(mktemp -d)
xvfb=0
keeper=0
cleanup() {
  [ "$keeper" -gt 0 ] && kill "$keeper" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [ "$xvfb" -gt 0 ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d ' \n' <"$tmp/display")"
export WINEPREFIX=${IRG_BENCH_WINEPREFIX:-$tmp/wine} WINEDEBUG=-all LANG=C.UTF-8
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
wineserver -w
wine notepad >/dev/null 2>&1 &
keeper=$!
sleep 2

# once PROGRAM LOG [ARG]: starts PROGRAM, waits for its paint line, ends it.
once() {
  local before pid
  before=$(wc -l <"$2" 2>/dev/null || echo 0)
  IRG2008_PAINT_LOG=$(winepath -w "$2" 2>/dev/null) wine "$1" ${3:-} >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 200); do [ "$(wc -l <"$2" 2>/dev/null || echo 0)" -gt "$before" ] && break; sleep 0.05; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  sleep 0.3
}
: >"$tmp/bare.log"
: >"$tmp/owner.log"
: >"$tmp/irg.log"
: >"$tmp/old.log"
once "$bare" "$tmp/bare.log" # warm-up, not counted
once "$irg" "$tmp/irg.log"
[ -n "$old" ] && once "$old" "$tmp/old.log"
: >"$tmp/bare.log"
: >"$tmp/irg.log"
: >"$tmp/old.log"
for _ in $(seq "$rounds"); do
  once "$bare" "$tmp/bare.log"
  once "$bare" "$tmp/owner.log" owner
  once "$irg" "$tmp/irg.log"
  if [ -n "$old" ]; then once "$old" "$tmp/old.log"; fi
done
# median FILE COLUMN
median() { awk -v c="$2" '{print $c}' "$1" | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
b=$(median "$tmp/bare.log" 1)
o=$(median "$tmp/owner.log" 1)
i=$(median "$tmp/irg.log" 1)
bc=$(median "$tmp/bare.log" 2)
oc=$(median "$tmp/owner.log" 2)
ic=$(median "$tmp/irg.log" 2)
echo "rounds: $(wc -l <"$tmp/irg.log") of irg2008.exe, $(wc -l <"$tmp/bare.log") of the bare window, $(wc -l <"$tmp/owner.log") with its owner"
echo "process start to first WM_PAINT (median): bare window $b ms, with owner $o ms, irg2008.exe $i ms"
awk -v b="$b" -v o="$o" -v i="$i" 'BEGIN { printf "ratio irg2008 / bare: %.3f (goal: at most 1.10); irg2008 / bare with owner: %.3f\n", i / b, i / o }'
# On a busy machine the wall time drifts; the CPU time up to the paint less.
echo "CPU time of the process up to that paint (median): bare window $bc ms, with owner $oc ms, irg2008.exe $ic ms"
awk -v b="$bc" -v i="$ic" 'BEGIN { printf "ratio of CPU times: %.3f\n", i / b }'
if [ -n "$old" ]; then
  d=$(median "$tmp/old.log" 1)
  dc=$(median "$tmp/old.log" 2)
  echo "the OLD build's irg2008.exe (median of $(wc -l <"$tmp/old.log")): $d ms, CPU $dc ms"
  awk -v d="$d" -v i="$i" -v o="$o" 'BEGIN { printf "ratio OLD / bare with owner: %.3f; irg2008 / OLD: %.3f\n", d / o, i / d }'
fi
size() { stat -c %s "$1"; }
echo "size: irg2008.exe $(size "$irg") bytes ($(awk -v s="$(size "$irg")" 'BEGIN { printf "%.2f", s / 1048576 }') MiB, goal under 1 MiB), bare window $(size "$bare") bytes"
