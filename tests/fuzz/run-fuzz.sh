#!/usr/bin/env bash
# Runs one fuzz target for a while over its seeds: run-fuzz.sh TARGET SEEDS WORKDIR SECONDS [libFuzzer options].
# libFuzzer first runs every seed once, however short the time, then mutates them until it is up.
# New inputs go to WORKDIR/corpus, never into the seeds; a finding is saved in WORKDIR and fails the run.
set -euo pipefail
target=$1 seeds=$2 work=$3 seconds=$4
shift 4
mkdir -p "$work/corpus"
# The targets that write files do so for every input: memory keeps them fast.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
# Leaks count as findings; a Qt target keeps its application for the whole run on purpose.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$work/" "$@" "$work/corpus" "$seeds"
