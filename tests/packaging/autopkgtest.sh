#!/usr/bin/env bash
# Debian's own tests of the installed packages (debian/tests), on the packages
# of this test run's package build, installed on this machine (autopkgtest's
# null testbed), then removed.
set -euo pipefail
build=${1:?build directory}
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: autopkgtest on this machine installs packages: it needs root"
  exit 77
fi
source "$here/lib.sh" "$build"
trap 'bash "$here/remove-packages.sh"' EXIT
out=$pkg/autopkgtest
rm -rf "$out"
status=0
autopkgtest --output-dir "$out" "$changes" -- null >"$pkg/autopkgtest.log" 2>&1 || status=$?
sed -n '/^@@@@@@@@@@@@@@@@@@@@ summary/,$p' "$pkg/autopkgtest.log"
[ "$status" -eq 0 ] || { tail -n 60 "$pkg/autopkgtest.log"; fail "autopkgtest exit status $status (log: $pkg/autopkgtest.log)"; }
for t in cli-worked-examples cli-french-payroll window; do
  grep -qE "^$t +PASS" "$out/summary" || fail "autopkgtest $t did not pass"
done
echo "PASS: autopkgtest"
