#!/usr/bin/env bash
# Prints the worked examples of tests/support/WorkedExamples.h as
# "amount<TAB>caption" lines, for the shell tests that feed a program with them.
set -euo pipefail
header=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/WorkedExamples.h
sed -n 's/^ *{"\([^"]*\)", "\([^"]*\)"},$/\1\t\2/p' "$header"
