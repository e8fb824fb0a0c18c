#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: window tests offscreen, the end-to-end test
# under Xvfb, then the tests again in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
# Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=$(nproc)
build=${QUARROW_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs"
(cd "$build" && ctest --output-on-failure -j"$jobs" "$@")

if [ "${QUARROW_SKIP_SANITIZERS:-0}" != 1 ]; then
  asan=${build}-sanitize
  cmake -S . -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARROW_SANITIZE=ON -DQUARROW_BENCH=OFF >/dev/null
  cmake --build "$asan" -j"$jobs"
  # Qt keeps some allocations until exit on purpose; leaks are not what this run looks for.
  (cd "$asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j"$jobs" -E '^e2e$' "$@")
fi
