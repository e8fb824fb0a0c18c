#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (window tests offscreen, the end-to-end test
# under Xvfb). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
build=${QUARROW_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
