#!/usr/bin/env bash
# Installs what is missing, builds in release mode and starts Quarrow.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
build=${QUARROW_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target quarrow
exec "$build/app/quarrow"
