#!/usr/bin/env bash
# Builds the source and binary packages the Debian way from a clean copy of
# the tree, once per test run: the other package tests use what it leaves in
# BUILD/package. The package's build runs the tests that need no display.
set -euo pipefail
build=${1:?build directory}
src=${2:-$(cd "$(dirname "$0")/../.." && pwd)}
fail() { echo "FAIL: $*" >&2; exit 1; }

# A clean copy of the source tree: what git tracks plus new files it does not
# ignore; without git, everything but the build trees. It goes to the same
# place in the build tree every time, so that a compiler cache finds the
# objects of the last run.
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

# The upstream tarball: the same tree without debian/.
upstream=$(cd "$pkg/irg2008" && dpkg-parsechangelog -S Version | sed 's/-[^-]*$//')
tar -C "$pkg" --exclude=irg2008/debian --transform "s,^irg2008,irg2008-$upstream," --sort=name \
    --owner=0 --group=0 --numeric-owner -cJf "$pkg/irg2008_$upstream.orig.tar.xz" irg2008

# debhelper gives the build a HOME of its own: a compiler cache in use is
# named outright, or it would start empty every time.
if [ -n "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && [ -z "${CCACHE_DIR:-}" ] && command -v ccache >/dev/null; then
  CCACHE_DIR=$(ccache -k cache_dir) && export CCACHE_DIR
fi
start=$(date +%s)
(cd "$pkg/irg2008" && env -u DEB_BUILD_OPTIONS -u DEB_BUILD_PROFILES dpkg-buildpackage -us -uc -j2) >"$pkg/build.log" 2>&1 ||
  { tail -n 80 "$pkg/build.log"; fail "dpkg-buildpackage (log: $pkg/build.log)"; }
version=$(cd "$pkg/irg2008" && dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
for f in "irg2008_${version}.dsc" "irg2008_${version}.debian.tar.xz" "irg2008_${version}_${arch}.changes" \
         "irg2008_${version}_${arch}.deb" "irg2008-cli_${version}_${arch}.deb"; do
  [ -f "$pkg/$f" ] || fail "$f was not built"
done
# The tests that ran inside the package's build, for the record.
grep -E '^[0-9]+% tests passed|^Total Test time' "$pkg/build.log" || fail "the package's build ran no test"
echo "$version" >"$pkg/built"
echo "PASS: irg2008 $version built in $(($(date +%s) - start)) s: $(cd "$pkg" && ls ./*.deb | xargs -n1 basename | tr '\n' ' ')"
