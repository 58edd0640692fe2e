#!/usr/bin/env bash
# Builds and starts the calculator: bash scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target irg2008
exec ./build/default/app/irg2008 "$@"
