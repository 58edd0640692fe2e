#!/usr/bin/env bash
# The built packages held to lintian, and what each holds and needs: the
# batch tool's package pulls in no Qt, no font and nothing graphical.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "${1:?build directory}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# lintian on the .changes covers the .dsc, the source and every .deb: no
# error and no warning; the informational, pedantic and experimental tags,
# and those overridden with a reason in debian/, are printed for the record.
# The status comes from a run without --show-overrides: with it, lintian
# 2.116 fails on a warning even when it is overridden.
lintian_status=0
lintian -I -E --pedantic --fail-on error,warning "$changes" >/dev/null 2>&1 || lintian_status=$?
lintian -I -E --pedantic --show-overrides "$changes" >"$work/lintian.log" 2>&1 || true
grep -v '^running with root privileges' "$work/lintian.log" | sed 's/^/lintian: /' || true
[ "$lintian_status" -eq 0 ] || fail "lintian exit status $lintian_status"
if grep -qE '^[EW]: ' "$work/lintian.log"; then fail "lintian errors or warnings"; fi

# Relations: the window needs the batch tool of its own version; the batch
# tool takes over the files that irg2008 1.0.0 held.
field() { dpkg-deb -f "$1" "$2"; }
window_depends=$(field "$deb" Depends) cli_depends=$(field "$cli_deb" Depends)
echo "irg2008 Depends: $window_depends"
echo "irg2008-cli Depends: $cli_depends"
for dep in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation "irg2008-cli (= $version)"; do
  grep -qF "$dep" <<<"$window_depends" || fail "irg2008 does not depend on $dep"
done
if grep -q qt6-qpa-plugins <<<"$window_depends"; then fail "needless dependency on qt6-qpa-plugins"; fi
if grep -qiE 'qt|font|x11|xcb|gl|dbus' <<<"$cli_depends"; then fail "irg2008-cli depends on a graphical package"; fi
[ "$(field "$cli_deb" Multi-Arch)" = foreign ] || fail "irg2008-cli is not Multi-Arch: foreign"
# Qt's translations and its Wayland plugin serve the window without being
# needed by it; its font is.
window_recommends=$(field "$deb" Recommends)
echo "irg2008 Recommends: $window_recommends"
for dep in qt6-translations-l10n qt6-wayland; do
  grep -qF "$dep" <<<"$window_recommends" || fail "irg2008 does not recommend $dep"
  if grep -qF "$dep" <<<"$window_depends"; then fail "irg2008 depends on $dep"; fi
done
for f in Breaks Replaces; do
  [ "$(field "$cli_deb" "$f")" = "irg2008 (<< 1.1.0)" ] || fail "irg2008-cli: $f is '$(field "$cli_deb" "$f")'"
done

# Contents: each file in one package, none elsewhere.
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/window"
dpkg-deb -c "$cli_deb" | awk '{print $6}' >"$work/cli"
holds() { # holds LIST FILE...
  local list=$1; shift
  for f in "$@"; do grep -qxF "$f" "$work/$list" || fail "$f is not in the package ($list)"; done
}
lacks() { # lacks LIST PATTERN
  if grep -E "$2" "$work/$1"; then fail "the files above should not be in the package ($1)"; fi
}
holds cli ./usr/bin/irg2008-cli ./usr/share/locale/fr/LC_MESSAGES/irg2008-cli.mo \
  ./usr/share/man/man1/irg2008-cli.1.gz ./usr/share/man/fr/man1/irg2008-cli.1.gz \
  ./usr/share/metainfo/org.irg2008.Irg2008Cli.metainfo.xml \
  ./usr/share/doc/irg2008-cli/copyright ./usr/share/doc/irg2008-cli/changelog.Debian.gz \
  ./usr/share/doc/irg2008-cli/README
lacks cli '/irg2008$|/irg2008\.1|applications|icons|Irg2008\.metainfo|README\.md|\.png$'
holds window ./usr/bin/irg2008 ./usr/share/applications/org.irg2008.Irg2008.desktop \
  ./usr/share/metainfo/org.irg2008.Irg2008.metainfo.xml \
  ./usr/share/man/man1/irg2008.1.gz ./usr/share/man/fr/man1/irg2008.1.gz \
  ./usr/share/doc/irg2008/copyright ./usr/share/doc/irg2008/changelog.Debian.gz \
  ./usr/share/doc/irg2008/README ./usr/share/doc/irg2008/docs/irg2008.png \
  ./usr/share/icons/hicolor/48x48/apps/irg2008.png ./usr/share/icons/hicolor/scalable/apps/irg2008.svg
lacks window 'irg2008-cli|/locale/|README\.md'
lacks cli 'noform|_tests|bench'
lacks window 'noform|_tests|bench'

# Metadata: the window as a desktop application, the batch tool as a console
# application that provides its binary.
for pair in "$deb:org.irg2008.Irg2008" "$cli_deb:org.irg2008.Irg2008Cli"; do
  dpkg-deb -x "${pair%%:*}" "$work/root"
done
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.xml >/dev/null || fail "AppStream metadata"
grep -q 'type="desktop-application"' "$work/root/usr/share/metainfo/org.irg2008.Irg2008.metainfo.xml" || fail "window metadata type"
grep -q 'type="console-application"' "$work/root/usr/share/metainfo/org.irg2008.Irg2008Cli.metainfo.xml" || fail "batch tool metadata type"
grep -q '<binary>irg2008-cli</binary>' "$work/root/usr/share/metainfo/org.irg2008.Irg2008Cli.metainfo.xml" || fail "batch tool metadata binary"
if grep -q '<binary>irg2008-cli</binary>' "$work/root/usr/share/metainfo/org.irg2008.Irg2008.metainfo.xml"; then
  fail "the window's metadata claims the batch tool"
fi
# The window's description in English, its French translation beside it;
# <developer_name>, the tag Debian 12's appstreamcli knows.
window_meta=$work/root/usr/share/metainfo/org.irg2008.Irg2008.metainfo.xml
grep -q '^ *<p>$' "$window_meta" && grep -q '<p xml:lang="fr">' "$window_meta" || fail "window metadata: English description and its French translation"
grep -q '<developer_name>' "$window_meta" || fail "window metadata: no developer_name"
# French manual pages: no line, at any width, that starts with the
# punctuation French spaces from its word (written with \~ before it).
for page in "$work"/root/usr/share/man/fr/man1/*.1.gz; do
  for width in $(seq 40 2 120); do
    if MANWIDTH=$width LANG=C.UTF-8 man -l "$page" 2>/dev/null | grep -E '^ +[;:»!?]'; then
      fail "$(basename "$page") at width $width: a line starts with punctuation"
    fi
  done
done
desktop-file-validate "$work/root/usr/share/applications/org.irg2008.Irg2008.desktop" || fail "desktop entry"
echo "PASS: lintian clean; relations, contents and metadata of irg2008 and irg2008-cli as they should be"
