#!/usr/bin/env bash
# Installs the packages of this test run's package build with apt-get, the
# batch tool alone first, uses the installed programs as a user would, and
# removes them again, the window first.
set -euo pipefail
build=${1:?build directory}
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: installing a package needs root"
  exit 77
fi
source "$here/lib.sh" "$build"
work=$(mktemp -d)
xvfb_pid= wm_pid= app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  bash "$here/remove-packages.sh"
  rm -rf "$work"
}
trap cleanup EXIT

# Hardened: position independent, bound at load time, stack protector.
# (lintian has looked at relro, bindnow and fortify already.)
hardened() {
  readelf -h -d --dyn-syms -W "$1" >"$work/elf"
  grep -q 'Type: *DYN' "$work/elf" || fail "$1 is not position independent"
  grep -qE 'BIND_NOW|FLAGS_1.* NOW' "$work/elf" || fail "$1 is not bound at load time"
  grep -q '__stack_chk_fail' "$work/elf" || fail "$1 has no stack protector"
}

# 1. The batch tool alone, as on a payroll server: no window comes with it.
apt-get install -y -qq "$cli_deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install irg2008-cli"; }
[ ! -e /usr/bin/irg2008 ] || fail "installing irg2008-cli brought /usr/bin/irg2008"
dpkg -L irg2008-cli >"$work/cli-files"
hardened /usr/bin/irg2008-cli

# The installed batch tool. The hardened, packaged build gives the taxes of
# the worked examples, and on a spread of amounts exactly what the plain
# build gives: same output lines, same messages, same exit status.
# The program says the upstream version, the package adds its Debian revision.
[ "$(/usr/bin/irg2008-cli --version)" = "irg2008-cli ${version%-*}" ] || fail "irg2008-cli --version"
bash "$here/../support/worked-examples.sh" >"$work/worked-want"
cut -f1 "$work/worked-want" | /usr/bin/irg2008-cli --separator . --with-amount >"$work/worked" ||
  fail "irg2008-cli on the worked examples"
diff -u "$work/worked-want" "$work/worked" || fail "worked examples"
[ "$(printf '30000.0005\r\n' | /usr/bin/irg2008-cli --separator .)" = 2500.0001 ] || fail "irg2008-cli stdin"
awk 'BEGIN {
  srand(2008)
  for (i = 0; i < 20000; i++) {
    scale = 10 ^ int(rand() * 16)                  # 1 to 1e15
    amount = rand() * scale
    if (i % 3 == 0) amount = 15000 + rand() * 300000 # the brackets
    decimals = int(rand() * 7)                     # 0 to 6: past the fourth too
    line = sprintf("%." decimals "f", amount)
    if (i % 97 == 0) line = "-" line
    if (i % 89 == 0) line = line "e" int(rand() * 9 - 4)
    if (i % 211 == 0) line = line "x"                # not an amount
    if (i % 5 == 0) { n = split(line, p, "."); if (n == 2) line = p[1] "." p[2] "5" } # halves
    print line
  }
  print "922337203685477.5807"; print "922337203685477.5808"; print "30000.0075"
}' >"$work/amounts"
compare() { # compare NAME PROGRAM: output, messages and status on $work/amounts
  local status=0
  "$2" --separator . --with-amount <"$work/amounts" >"$work/$1.out" 2>"$work/$1.err" || status=$?
  echo "$status" >"$work/$1.status"
}
compare packaged /usr/bin/irg2008-cli
compare plain "$build/cli/irg2008-cli"
for part in out err status; do
  cmp "$work/plain.$part" "$work/packaged.$part" || fail "the packaged irg2008-cli differs from the plain build ($part)"
done
echo "$(wc -l <"$work/amounts") amounts: the packaged and the plain irg2008-cli agree"

# The manual pages name every option that --help gives.
for page in /usr/share/man/man1/irg2008-cli.1.gz /usr/share/man/fr/man1/irg2008-cli.1.gz; do
  for option in $(/usr/bin/irg2008-cli --help | grep -oE -- '--[a-z-]+' | sort -u); do
    zcat "$page" | sed 's/\\-/-/g' | grep -- "$option" >/dev/null || fail "$page does not describe $option"
  done
done
[ "$(man -L fr -w irg2008-cli)" = /usr/share/man/fr/man1/irg2008-cli.1.gz ] || fail "man irg2008-cli in French"

# 2. The window's package on top.
apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install irg2008"; }
dpkg -L irg2008 >"$work/files"
hardened /usr/bin/irg2008
[ "$(man -w irg2008)" = /usr/share/man/man1/irg2008.1.gz ] || fail "man irg2008"

# The installed window under a real X server and window manager, in a
# session as a login gives it (a private runtime directory, no foreign bus).
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
unset DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM
tmp=$work pids=()
source "$here/../xsession.sh"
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
  for w in $(client_windows "$app_pid"); do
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

# 3. Removed cleanly, the window first: the batch tool stays and works; then
# no file of either package is left, nor anything in dpkg's records (they
# have no configuration files to keep).
gone() { # gone PACKAGE FILELIST
  while IFS= read -r f; do
    [ -d "$f" ] || [ ! -e "$f" ] || fail "$f is still there after removing $1"
  done <"$2"
  [ ! -d "/usr/share/doc/$1" ] || fail "/usr/share/doc/$1 is still there"
  if dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null | grep -q '^[a-z]c'; then
    fail "$1 left configuration files behind"
  fi
}
apt-get remove -y -qq irg2008 >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt-get remove irg2008"; }
gone irg2008 "$work/files"
[ "$(/usr/bin/irg2008-cli --separator . 18000)" = 600 ] || fail "irg2008-cli after removing irg2008"
apt-get remove -y -qq irg2008-cli >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt-get remove irg2008-cli"; }
gone irg2008-cli "$work/cli-files"
echo "PASS: irg2008-cli installed alone and used, irg2008 on top and used, both removed cleanly"
