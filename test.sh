#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: window tests offscreen, the end-to-end tests
# under Xvfb, then the tests again in a build with AddressSanitizer and UndefinedBehaviorSanitizer, the
# tests that start threads (the search's pool, alone and under the window) in a build with
# ThreadSanitizer, and each libFuzzer target briefly in a clang build. Extra arguments go to ctest.
#
# The builds run one after another on every core. The sanitizer builds' tests run while the next build
# compiles; each one's output shows when it is awaited, and any failure fails the run at the end.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=$(nproc)
build=${QUARROW_BUILD_DIR:-build}
ctest_args=("$@")
sanitizers=1 fuzz=1
[ "${QUARROW_SKIP_SANITIZERS:-0}" != 1 ] || sanitizers=0
[ "${QUARROW_SKIP_FUZZ:-0}" != 1 ] && command -v clang++ >/dev/null || fuzz=0
logs=$(mktemp -d "${TMPDIR:-/tmp}/quarrow-test-XXXXXX")
trap 'rm -rf "$logs"' EXIT

declare -A step_pid
failed=()
# A step in the background, its output kept in a log until it is awaited.
begin() { # name command...
  local name=$1
  shift
  "$@" >"$logs/$name.log" 2>&1 &
  step_pid[$name]=$!
}
# Waits for a step and shows its output, with "quiet" only if it failed; returns its status.
await() { # name [quiet]
  local status=0
  wait "${step_pid[$1]}" || status=$?
  if [ "$status" -ne 0 ] || [ "${2:-}" != quiet ]; then
    cat "$logs/$1.log"
  fi
  [ "$status" -eq 0 ] || echo "test.sh: $1 failed" >&2
  return "$status"
}
# A test run in the background; its failure is counted, and the run goes on.
await_tests() { # name
  await "$1" || failed+=("$1")
}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
asan=${build}-sanitize tsan=${build}-tsan fuzzdir=${build}-fuzz
if [ "$sanitizers" = 1 ]; then
  begin configure-asan cmake -S . -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARROW_SANITIZE=ON -DQUARROW_BENCH=OFF
  begin configure-tsan cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARROW_TSAN=ON -DQUARROW_BENCH=OFF
fi
if [ "$fuzz" = 1 ]; then
  begin configure-fuzz env CC=clang CXX=clang++ cmake -S . -B "$fuzzdir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARROW_FUZZ=ON
fi

cmake --build "$build" -j"$jobs"
# In the foreground, alone: the end-to-end tests drive a display and wait on it.
(cd "$build" && ctest --output-on-failure -j"$jobs" "${ctest_args[@]}")

if [ "$sanitizers" = 1 ]; then
  await configure-asan quiet
  cmake --build "$asan" -j"$jobs"
  # Qt keeps some allocations until exit on purpose; leaks are not what this run looks for.
  begin asan-tests env ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$asan" --output-on-failure -j"$jobs" -E '^e2e' "${ctest_args[@]}"

  # Only the tests that start threads, the pool's and the window's pooled search: the others start none.
  await configure-tsan quiet
  cmake --build "$tsan" -j"$jobs" --target search_threads_tests app_threads_tests
  begin tsan-tests env TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir "$tsan" --output-on-failure -j"$jobs" -R '_threads'
fi

if [ "$fuzz" = 1 ]; then
  await configure-fuzz quiet
  cmake --build "$fuzzdir" -j"$jobs"
  begin fuzz-tests ctest --test-dir "$fuzzdir" --output-on-failure -j"$jobs" "${ctest_args[@]}"
fi

for step in asan-tests tsan-tests fuzz-tests; do
  [ -z "${step_pid[$step]:-}" ] || await_tests "$step"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: failed: ${failed[*]}" >&2
  exit 1
fi
