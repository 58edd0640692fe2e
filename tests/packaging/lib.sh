# Sourced by the package tests: where the package build of this test run
# (build-package.sh) left its files, and how a test fails.
pkg=$(realpath "${1:?build directory}")/package
fail() { echo "FAIL: $*" >&2; exit 1; }
# A command that fails outside a check still says where.
set -E
trap 'echo "FAIL: ${BASH_SOURCE[0]##*/} line $LINENO: $BASH_COMMAND (status $?)" >&2' ERR
[ -f "$pkg/built" ] || fail "no package build in $pkg (the test package.build makes it)"
version=$(cat "$pkg/built")
arch=$(dpkg --print-architecture)
changes=$pkg/irg2008_${version}_${arch}.changes
deb=$pkg/irg2008_${version}_${arch}.deb
cli_deb=$pkg/irg2008-cli_${version}_${arch}.deb
