#!/usr/bin/env bash
# Runs every fuzz target long, one process per target, all in parallel, and prints a summary table.
#   tests/fuzz/run-long.sh [-r RUNS] [-t SECONDS] [-j PROCESSES] [-b BUILD_DIR] [TARGET...]
# Each target stops after RUNS inputs (default 10000000) or SECONDS (default 7200), whichever comes
# first. Logs, findings and the grown corpus go to BUILD_DIR/long/TARGET/; the seeds are only read.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
runs=10000000 seconds=7200 procs=8 build="$root/build-fuzz"
while getopts "r:t:j:b:" opt; do
  case $opt in
    r) runs=$OPTARG ;;
    t) seconds=$OPTARG ;;
    j) procs=$OPTARG ;;
    b) build=$(realpath -m "$OPTARG") ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

if [ ! -f "$build/fuzz-targets.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARROW_FUZZ=ON >/dev/null
fi
cmake --build "$build" -j"$procs" >/dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < "$build/fuzz-targets.txt"

started=$(date -u +%FT%TZ)
printf '%s\n' "${targets[@]}" | xargs -P "$procs" -I{} bash -c '
  t={} work="$0/long/{}"
  rm -rf "$work" && mkdir -p "$work"
  bash "$1/run-fuzz.sh" "$0/tests/fuzz/$t" "$1/corpus/$t" "$work" "$2" -runs="$3" > "$work/log" 2>&1
  echo $? > "$work/status"' "$build" "$here" "$seconds" "$runs" || true

echo "Started $started, ended $(date -u +%FT%TZ) on $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
echo "| target | executions | seconds | executions/s | corpus | result |"
echo "|---|---:|---:|---:|---:|---|"
failed=0
for t in "${targets[@]}"; do
  work="$build/long/$t"
  done_line=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$work/log" | tail -1 || true)
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$' | tail -1 || true)
  secs=$(echo "$done_line" | awk '{print $5}')
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$work/log" | grep -o '[0-9]*$' | tail -1 || true)
  corpus=$(find "$work/corpus" -type f | wc -l)
  findings=$(find "$work" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | wc -l)
  status=$(cat "$work/status" 2>/dev/null || echo '?')
  result="nothing found"
  if [ "$status" != 0 ] || [ "$findings" -gt 0 ]; then
    result="FOUND (exit $status): see $work"
    failed=1
  fi
  echo "| $t | ${execs:-?} | ${secs:-?} | ${rate:-?} | $corpus | $result |"
done
exit $failed
