#!/usr/bin/env bash
# Times the search through the window (offscreen) against cat and ripgrep over a generated tree of CSV
# files, in rounds of rotated order, and prints the medians as a table. See bench/RESULTS.md.
set -euo pipefail
export LC_ALL=C

usage() {
  cat <<'EOF'
usage: bench/run.sh [--quick] [--size BYTES] [--files N] [--rounds R] [--cpus LIST] [--results] [--note TEXT]
  --quick      a tree of 100 MB in 100 files, 2 rounds (default: 1 GB in 983 files, 3 rounds)
  --size, --files, --rounds   the tree's bytes and CSV file count, and the number of rounds
  --cpus LIST  run everything under `taskset -c LIST` (e.g. 0-3)
  --results    also write the report to bench/RESULTS.md; --note adds a line to it
Environment: QUARROW_BENCH_BUILD_DIR (default build-bench), QUARROW_BENCH_DATA (the folder that caches
the trees, one subfolder each; default the build dir), JOBS (build jobs, default 8).
EOF
}

args=("$@")
size=1000000000 files=983 rounds=3 cpus="" results=0 note=""
while [ $# -gt 0 ]; do
  case $1 in
    --quick) size=100000000 files=100 rounds=2 ;;
    --size) size=$2; shift ;;
    --files) files=$2; shift ;;
    --rounds) rounds=$2; shift ;;
    --cpus) cpus=$2; shift ;;
    --results) results=1 ;;
    --note) note=$2; shift ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
  shift
done

# Pinned runs start over under taskset, so that every command and nproc see the same CPUs.
if [ -n "$cpus" ] && [ -z "${QUARROW_BENCH_PINNED:-}" ]; then
  QUARROW_BENCH_PINNED=1 exec taskset -c "$cpus" "$0" "${args[@]}"
fi

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

# Build tools, then the bench-only ones.
./scripts/install-deps.sh
if ! command -v rg >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ripgrep"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends ripgrep
fi

build=${QUARROW_BENCH_BUILD_DIR:-$repo/build-bench}
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${JOBS:-8}" --target quarrow_searchrun quarrow_maketree >/dev/null
driver=$build/bench/run-searchrun/quarrow_searchrun

# The tree, made once for each size, file count and version of its generator.
gen=$(sha1sum "$repo/bench/MakeTree.cpp" | cut -c1-8)
data=${QUARROW_BENCH_DATA:-$build}/tree-$size-$files-$gen
if [ ! -f "$data/terms.env" ]; then
  echo "Generating $size bytes in $files files into $data"
  rm -rf "$data.tmp"
  "$build/bench/quarrow_maketree" "$data.tmp" "$size" "$files" >/dev/null
  rm -rf "$data"
  mv "$data.tmp" "$data"
fi
# shellcheck disable=SC1091
. "$data/terms.env"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/xdg"
export XDG_RUNTIME_DIR=$work/xdg XDG_CONFIG_HOME=$work/xdg QT_QPA_PLATFORM=offscreen
cores=$(nproc)

# name | folder | criteria | lookup | mode | rg form (term, any, all, lines) | rg terms
cases=(
  "Contains, rare term|tree|$RARE|Contains|Any|term|$RARE"
  "Contains, common term|tree|$COMMON|Contains|Any|term|$COMMON"
  "Starts With|tree|$RARE|Starts With|Any|term|$RARE"
  "Exact Match|tree|$RARE|Exact Match|Any|term|$RARE"
  "Soundex|tree|$RARE|Soundex|Any|term|$RARE"
  "Metaphone|tree|$RARE|Metaphone|Any|term|$RARE"
  "Any, two terms|tree|$RARE, $STREET|Contains|Any|any|$RARE $STREET"
  "All, two terms|tree|$FIRST, $COMMON|Contains|All|all|$FIRST $COMMON"
  "Column term|tree|$RARE_COLUMN==$RARE|Contains|Any|term|$RARE"
  "\"*\" over the tree|tree|*|Contains|Any|lines|"
  "\"*\", one large file|tree/big0|*|Contains|Any|lines|"
  "10,000 files of 1 KB|small|$RARE|Contains|Any|term|$RARE"
  "the same bytes in one file|one|$RARE|Contains|Any|term|$RARE"
)
folders=(tree tree/big0 small one)
for f in "${folders[@]}"; do
  find "$data/$f" -name '*.csv' -print0 | sort -z >"$work/${f//\//_}.list"
done

# Runs the rg form of case $1 with thread option $2; prints the line count rg reports.
rg_case() {
  local IFS='|' name folder criteria lookup mode form terms
  read -r name folder criteria lookup mode form terms <<<"${cases[$1]}"
  IFS=' '
  read -r -a t <<<"$terms"
  local dir=$data/$folder
  {
  case $form in
    term) rg "$2" -i -F -c -g '*.csv' "${t[0]}" "$dir" ;;
    any) rg "$2" -i -F -c -g '*.csv' -e "${t[0]}" -e "${t[1]}" "$dir" ;;
    all) rg "$2" -i -F --no-filename -g '*.csv' "${t[0]}" "$dir" | rg "$2" -i -F -c "${t[1]}" ;;
    lines) rg "$2" -c -g '*.csv' '' "$dir" ;;
  esac || true # rg ends with 1 when nothing matched
  } | awk -F: '{ s += $NF } END { print s + 0 }'
}

# The rg command of case $1; cases that share one pool their timings.
rg_key() {
  local IFS='|' name folder criteria lookup mode form terms
  read -r name folder criteria lookup mode form terms <<<"${cases[$1]}"
  echo "$folder|$form|$terms"
}

# Runs one timed item; its seconds go to times[item] (rg: times[kind:rg_key]), what it found to info[item].
declare -A times info
now() { echo "$EPOCHREALTIME"; }
run_item() {
  local item=$1 kind=${1%%:*} arg=${1#*:} t0 t1 out
  case $kind in
    q)
      local IFS='|' name folder criteria lookup mode form terms
      read -r name folder criteria lookup mode form terms <<<"${cases[$arg]}"
      if ! out=$("$driver" "$data/$folder" "$criteria" "$lookup" "$mode" 2>"$work/driver.err"); then
        cat "$work/driver.err" >&2
        echo "the search driver failed on: $name" >&2
        exit 1
      fi
      times[$item]+="$(sed -n 's/.*elapsed=\([^ ]*\).*/\1/p' <<<"$out") "
      # Keeps the largest peak of all rounds.
      local peak old
      peak=$(sed -n 's/.*peak_rss_kb=\([0-9]*\).*/\1/p' <<<"$out")
      old=$(sed -n 's/.*peak_rss_kb=\([0-9]*\).*/\1/p' <<<"${info[$item]:-}")
      [ -n "$old" ] && [ "$old" -gt "$peak" ] && out=${out/peak_rss_kb=$peak/peak_rss_kb=$old}
      info[$item]=$out
      ;;
    r1|rn)
      local j=-j1
      [ "$kind" = rn ] && j=-j$cores
      t0=$(now); out=$(rg_case "$arg" "$j"); t1=$(now)
      times[$kind:$(rg_key "$arg")]+="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }') "
      info[$item]=$out
      ;;
    cat)
      t0=$(now); xargs -0 -a "$work/${arg//\//_}.list" cat >/dev/null; t1=$(now)
      times[$item]+="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }') "
      ;;
  esac
}

items=()
for i in "${!cases[@]}"; do items+=("q:$i" "r1:$i" "rn:$i"); done
for f in "${folders[@]}"; do items+=("cat:$f"); done

# Warm page cache and libraries first: every round then reads from memory.
for f in "${folders[@]}"; do xargs -0 -a "$work/${f//\//_}.list" cat >/dev/null; done
"$driver" "$data/one" "$RARE" Contains Any >/dev/null 2>&1

loadavg=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date +%s)
n=${#items[@]}
step=$(( (n + rounds - 1) / rounds ))
for ((r = 0; r < rounds; r++)); do
  echo "round $((r + 1)) of $rounds" >&2
  for ((k = 0; k < n; k++)); do
    run_item "${items[$(( (k + r * step) % n ))]}"
  done
done
took=$(( $(date +%s) - started ))

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" <<<"$2"; }

# The command line as given, the note's text left out: it has a line of its own.
shown=() skip=0
for a in "${args[@]}"; do
  if [ "$skip" = 1 ]; then shown+=("…"); skip=0; else shown+=("$a"); fi
  [ "$a" = --note ] && skip=1
done
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
commit=$(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo unknown)
bigmb=$(awk -v b="$BIG_BYTES" 'BEGIN { printf "%.0f", b / 1e6 }')
report=$work/report.md
{
  echo "# Search speed against cat and ripgrep"
  echo
  echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC'); commit $commit; \`bench/run.sh ${shown[*]}\`; the run took $took s"
  echo "- Machine: $cpu; $cores cores for this run ($(nproc --all) in the machine); load average at start $loadavg"
  awk -v s="$size" -v f="$files" -v l="$TREE_LINES" -v a="$TREE_ACCENTED_LINES" -v b="$bigmb" 'BEGIN {
    printf "- Tree: %.2f GB in %d CSV files, %d lines (%.1f %% with accented UTF-8), the largest of %s MB alone" \
      " in tree/big0; 10,000 files of about 1 KB, and one file of the same bytes\n", s / 1e9, f, l, 100 * a / l, b }'
  echo "- Terms: rare \"$RARE\" ($TREE_RARE_LINES lines), common \"$COMMON\" ($TREE_COMMON_LINES lines)," \
       "\"$FIRST\" (10 % of lines), \"$STREET\" (1 %); column term $RARE_COLUMN==$RARE (Last Name)"
  echo "- $rounds rounds in rotated order; median seconds, for rg of every run of the same command."
  echo "  Quarrow: Search() and the events after it, in a fresh process, window offscreen."
  echo "  rg: \`rg -j1 -i -F -c TERM -g '*.csv'\`, and the same with -j$cores; two terms: Any \`-e T1 -e T2\`,"
  echo "  All \`rg -i -F T1 | rg -i -F -c T2\`; \"*\": \`rg -c ''\`. cat: \`cat\` of every file of the folder."
  echo "- Peak: the search process's peak RSS; limit: 2 × the bytes shown + 40 MB."
  [ -n "$note" ] && echo "- $note"
  echo
  echo "| search | Quarrow s | rg -j1 s | rg -j$cores s | cat s | × rg -j1 | × rg -j$cores | × cat | results | rg lines | rows shown | shown MB | peak MB | limit MB |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  for i in "${!cases[@]}"; do
    IFS='|' read -r name folder _ <<<"${cases[$i]}"
    key=$(rg_key "$i")
    q=$(median "${times[q:$i]}") r1=$(median "${times[r1:$key]}") rn=$(median "${times[rn:$key]}")
    c=$(median "${times[cat:$folder]}")
    o=${info[q:$i]}
    awk -v name="$name" -v q="$q" -v r1="$r1" -v rn="$rn" -v c="$c" -v res="$(field results "$o")" \
        -v rg="${info[r1:$i]}" -v rows="$(field rows "$o")" -v shown="$(field shown_bytes "$o")" \
        -v peak="$(field peak_rss_kb "$o")" 'BEGIN {
      printf "| %s | %.3f | %.3f | %.3f | %.3f | %.2f | %.2f | %.2f | %d | %d | %d | %.1f | %.1f | %.1f |\n",
        name, q, r1, rn, c, q / r1, q / rn, q / c, res, rg, rows, shown / 1e6, peak * 1024 / 1e6,
        (2 * shown + 40e6) / 1e6 }'
  done
  small=$(( ${#cases[@]} - 2 )) one=$(( ${#cases[@]} - 1 ))
  awk -v qs="$(median "${times[q:$small]}")" -v qo="$(median "${times[q:$one]}")" \
      -v rs="$(median "${times[r1:$(rg_key $small)]}")" -v ro="$(median "${times[r1:$(rg_key $one)]}")" \
      -v ns="$(median "${times[rn:$(rg_key $small)]}")" 'BEGIN {
    printf "\nSmall files: Quarrow %.1f µs a file (%.1f × the one file of the same bytes), rg -j1 %.1f µs a file" \
      " (%.1f ×), rg on all threads %.1f µs a file.\n", qs / 1e-2, qs / qo, rs / 1e-2, rs / ro, ns / 1e-2 }'
} >"$report"
cat "$report"
if [ "$results" = 1 ]; then
  cp "$report" "$repo/bench/RESULTS.md"
  echo "wrote bench/RESULTS.md" >&2
fi
