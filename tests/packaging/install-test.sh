#!/usr/bin/env bash
# Builds the source and binary packages the Debian way from a clean copy of
# the tree, holds them to lintian, installs the package with apt-get, uses the
# installed programs as a user would, and removes the package again.
set -euo pipefail
build=${1:?build directory}
src=${2:-$(cd "$(dirname "$0")/../.." && pwd)}
here=$(cd "$(dirname "$0")" && pwd)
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

# 1. A clean copy of the source tree: what git tracks plus new files it does
# not ignore; without git, everything but the build trees. It goes to the
# same place in the build tree every time, so that a compiler cache finds
# the objects of the last run.
pkg=$(realpath "$build")/package
rm -rf "$pkg"
mkdir -p "$pkg/irg2008"
if git -C "$src" rev-parse --show-toplevel >/dev/null 2>&1; then
  git -C "$src" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$src/$f" ] && printf '%s\0' "$f"; done |
    tar -C "$src" --null -T - -cf - | tar -C "$pkg/irg2008" -xf -
else
  tar -C "$src" --exclude=./build --exclude=./.git --exclude=./.cache \
      --exclude="./$(realpath --relative-to="$src" "$build")" -cf - . | tar -C "$pkg/irg2008" -xf -
fi

# 2. Source and binary packages, hardened by dpkg-buildflags. The package's
# build checks the scale's worked examples with the binary it just built.
# debhelper gives the build a HOME of its own: a compiler cache in use is
# named outright, or it would start empty every time.
if [ -n "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && [ -z "${CCACHE_DIR:-}" ] && command -v ccache >/dev/null; then
  CCACHE_DIR=$(ccache -k cache_dir) && export CCACHE_DIR
fi
(cd "$pkg/irg2008" && dpkg-buildpackage -us -uc -j2) >"$pkg/build.log" 2>&1 ||
  { tail -n 60 "$pkg/build.log"; fail "dpkg-buildpackage (log: $pkg/build.log)"; }
version=$(cd "$pkg/irg2008" && dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
changes=$pkg/irg2008_${version}_${arch}.changes
deb=$pkg/irg2008_${version}_${arch}.deb
[ -f "$changes" ] && [ -f "$deb" ] && [ -f "$pkg/irg2008_${version}.dsc" ] || fail "package files missing"

# 3. lintian on the .changes covers the .dsc, the source and every .deb:
# no error and no warning; the informational, pedantic and experimental tags,
# and those overridden with a reason in debian/, are printed for the record.
lintian_status=0
lintian -I -E --pedantic --show-overrides --fail-on error,warning "$changes" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.log" | sed 's/^/lintian: /' || true
[ "$lintian_status" -eq 0 ] || fail "lintian exit status $lintian_status"
if grep -qE '^[EW]: ' "$work/lintian.log"; then fail "lintian errors or warnings"; fi

# 4. What the package holds and needs.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation; do
  grep -q "\b$dep\b" <<<"$depends" || fail "the package does not depend on $dep"
done
if grep -q qt6-qpa-plugins <<<"$depends"; then fail "needless dependency on qt6-qpa-plugins"; fi
dpkg-deb -c "$deb" >"$work/contents"
for f in ./usr/bin/irg2008 ./usr/bin/irg2008-cli ./usr/share/applications/org.irg2008.Irg2008.desktop \
         ./usr/share/metainfo/org.irg2008.Irg2008.metainfo.xml \
         ./usr/share/man/man1/irg2008.1.gz ./usr/share/man/man1/irg2008-cli.1.gz \
         ./usr/share/man/fr/man1/irg2008.1.gz ./usr/share/man/fr/man1/irg2008-cli.1.gz \
         ./usr/share/doc/irg2008/copyright ./usr/share/doc/irg2008/changelog.gz \
         ./usr/share/icons/hicolor/48x48/apps/irg2008.png ./usr/share/icons/hicolor/scalable/apps/irg2008.svg; do
  grep -q " $f\$" "$work/contents" || fail "$f is not in the package"
done
if grep -qE 'noform|_tests|bench' "$work/contents"; then fail "test programs in the package"; fi

# 5. Installed as a user would.
apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
dpkg -L irg2008 >"$work/files"
desktop-file-validate /usr/share/applications/org.irg2008.Irg2008.desktop || fail "desktop entry"
appstreamcli validate --no-net /usr/share/metainfo/org.irg2008.Irg2008.metainfo.xml >/dev/null || fail "AppStream metadata"

# Hardened: position independent, bound at load time, stack protector.
# (lintian has looked at relro, bindnow and fortify already.)
for program in /usr/bin/irg2008 /usr/bin/irg2008-cli; do
  readelf -h -d --dyn-syms -W "$program" >"$work/elf"
  grep -q 'Type: *DYN' "$work/elf" || fail "$program is not position independent"
  grep -qE 'BIND_NOW|FLAGS_1.* NOW' "$work/elf" || fail "$program is not bound at load time"
  grep -q '__stack_chk_fail' "$work/elf" || fail "$program has no stack protector"
done

# 6. The installed batch tool. The hardened, packaged build gives the taxes of
# the worked examples, and on a spread of amounts exactly what the plain
# build gives: same output lines, same messages, same exit status.
[ "$(/usr/bin/irg2008-cli --version)" = "irg2008-cli $version" ] || fail "irg2008-cli --version"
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
[ "$(man -w irg2008)" = /usr/share/man/man1/irg2008.1.gz ] || fail "man irg2008"
[ "$(man -L fr -w irg2008-cli)" = /usr/share/man/fr/man1/irg2008-cli.1.gz ] || fail "man irg2008-cli in French"

# 7. The installed window under a real X server and window manager, in a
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

# 8. Removed cleanly: no file of the package left, nothing left in dpkg's
# records (it has no configuration files to keep).
apt-get remove -y -qq irg2008 >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt-get remove"; }
while IFS= read -r f; do
  [ -d "$f" ] || [ ! -e "$f" ] || fail "$f is still there after removal"
done <"$work/files"
[ ! -d /usr/share/doc/irg2008 ] || fail "/usr/share/doc/irg2008 is still there"
if dpkg-query -W -f='${db:Status-Abbrev}' irg2008 2>/dev/null | grep -q '^[a-z]c'; then
  fail "irg2008 left configuration files behind"
fi
echo "PASS: source and binary packages built, lintian clean, installed, used and removed"
