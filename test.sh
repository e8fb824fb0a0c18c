#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: window tests offscreen, the end-to-end tests
# under Xvfb, then the tests again in a build with AddressSanitizer and UndefinedBehaviorSanitizer, each
# libFuzzer target briefly in a clang build, and the tests that start threads (the search's pool, alone
# and under the window) in a build with ThreadSanitizer. Extra arguments go to ctest.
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
     ctest --output-on-failure -j"$jobs" -E '^e2e' "$@")
fi

if [ "${QUARROW_SKIP_FUZZ:-0}" != 1 ] && command -v clang++ >/dev/null; then
  fuzz=${build}-fuzz
  CC=clang CXX=clang++ cmake -S . -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARROW_FUZZ=ON >/dev/null
  cmake --build "$fuzz" -j"$jobs"
  (cd "$fuzz" && ctest --output-on-failure -j"$jobs" "$@")
fi

if [ "${QUARROW_SKIP_SANITIZERS:-0}" != 1 ]; then
  # Only the tests that start threads, the pool's and the window's pooled search: the others start none.
  tsan=${build}-tsan
  cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARROW_TSAN=ON -DQUARROW_BENCH=OFF >/dev/null
  cmake --build "$tsan" -j"$jobs" --target search_tests app_tests
  (cd "$tsan" && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
     ctest --output-on-failure -j"$jobs" -R '_threads$')
fi
