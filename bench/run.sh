#!/usr/bin/env bash
# Times the search through the window (offscreen) against cat and ripgrep over a generated tree of CSV
# files, in rounds of rotated order, and prints the medians as a table beside the speed and memory
# targets. See bench/RESULTS.md.
set -euo pipefail
export LC_ALL=C

usage() {
  cat <<'USAGE'
usage: bench/run.sh [--quick] [--size BYTES] [--files N] [--rounds R] [--cpus LIST] [--one-core-too]
                    [--against REV] [--results] [--note TEXT]
  --quick         a tree of 100 MB in 100 files, 2 rounds (default: 1 GB in 983 files, 3 rounds)
  --size, --files, --rounds   the tree's bytes and CSV file count, and the number of rounds
  --cpus LIST     run everything under `taskset -c LIST` (e.g. 0-3; 0 alone: all on one core)
  --one-core-too  also time Quarrow and rg -j1 pinned to one CPU (the last one the run may use)
  --against REV   also time the search of commit REV, built once in the build dir, on that one CPU
                  (implies --one-core-too): "on one core no slower than REV"
  --results       also write the report into bench/RESULTS.md as its latest run; --note adds a line
Environment: QUARROW_BENCH_BUILD_DIR (default build-bench), QUARROW_BENCH_DATA (the folder that caches
the trees, one subfolder each; default the build dir), JOBS (build jobs, default 8).
USAGE
}

args=("$@")
size=1000000000 files=983 rounds=3 cpus="" onecore=0 against="" results=0 note=""
while [ $# -gt 0 ]; do
  case $1 in
    --quick) size=100000000 files=100 rounds=2 ;;
    --size) size=$2; shift ;;
    --files) files=$2; shift ;;
    --rounds) rounds=$2; shift ;;
    --cpus) cpus=$2; shift ;;
    --one-core-too) onecore=1 ;;
    --against) against=$2 onecore=1; shift ;;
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

# The search of another commit, from its files alone (no worktree), with today's driver so that it
# prints the same figures; built once for each commit and kept in the build dir.
rev="" revdriver=""
if [ -n "$against" ]; then
  rev=$(git -C "$repo" rev-parse --short "$against^{commit}")
  revdir=$build/against-$rev
  if [ ! -d "$revdir/src" ]; then
    rm -rf "$revdir/src.tmp"
    mkdir -p "$revdir/src.tmp"
    git -C "$repo" archive "$rev" | tar -x -C "$revdir/src.tmp"
    mv "$revdir/src.tmp" "$revdir/src"
  fi
  for f in SearchRun.cpp CMakeLists.txt; do
    cmp -s "$repo/bench/$f" "$revdir/src/bench/$f" || cp "$repo/bench/$f" "$revdir/src/bench/$f"
  done
  echo "Building the search of $rev in $revdir" >&2
  cmake -S "$revdir/src" -B "$revdir/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  revsource="today's driver"
  if ! cmake --build "$revdir/build" -j"${JOBS:-8}" --target quarrow_searchrun >"$revdir/build.log" 2>&1; then
    # A window that today's driver cannot drive gets the driver of its own commit.
    echo "Today's driver does not build against $rev (see $revdir/build.log); using the driver of $rev" >&2
    git -C "$repo" archive "$rev" bench/SearchRun.cpp bench/CMakeLists.txt | tar -x -C "$revdir/src"
    cmake --build "$revdir/build" -j"${JOBS:-8}" --target quarrow_searchrun >/dev/null
    revsource="the driver of $rev"
  fi
  revdriver=$revdir/build/bench/run-searchrun/quarrow_searchrun
fi

# The tree, made once for each size, file count and version of its generator.
gen=$(sha1sum "$repo/bench/MakeTree.cpp" | cut -c1-8)
data=${QUARROW_BENCH_DATA:-$build}/tree-$size-$files-$gen
if [ ! -f "$data/terms.env" ]; then
  echo "Generating $size bytes in $files files into $data" >&2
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
# The one CPU of the one-core pass: the last this run may use (the first often takes the interrupts).
onecpu=$(taskset -pc $$ | sed 's/.*: //' | tr ',-' '\n' | sort -n | tail -1)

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
declare -A index
for i in "${!cases[@]}"; do index[${cases[$i]%%|*}]=$i; done
folders=(tree tree/big0 small one)
for f in "${folders[@]}"; do
  find "$data/$f" -name '*.csv' -print0 | sort -z >"$work/${f//\//_}.list"
done

# Runs the rg form of case $1 with thread option $2; prints what rg prints.
rg_case() {
  local IFS='|' name folder criteria lookup mode form terms
  read -r name folder criteria lookup mode form terms <<<"${cases[$1]}"
  IFS=' '
  read -r -a t <<<"$terms"
  local dir=$data/$folder
  case $form in
    term) rg "$2" -i -F -c -g '*.csv' "${t[0]}" "$dir" ;;
    any) rg "$2" -i -F -c -g '*.csv' -e "${t[0]}" -e "${t[1]}" "$dir" ;;
    all) rg "$2" -i -F --no-filename -g '*.csv' "${t[0]}" "$dir" | rg "$2" -i -F -c "${t[1]}" ;;
    lines) rg "$2" -c -g '*.csv' '' "$dir" ;;
  esac || true # rg ends with 1 when nothing matched
}

# The rg command of case $1; cases that share one pool their timings.
rg_key() {
  local IFS='|' name folder criteria lookup mode form terms
  read -r name folder criteria lookup mode form terms <<<"${cases[$1]}"
  echo "$folder|$form|$terms"
}

# Seconds of case $1 in rg with thread option $2, on CPU $3 when given; its output goes to rg.out.
# A subshell pins itself, so that neither taskset nor the summing of the counts is timed.
time_rg() {
  (
    [ -n "$3" ] && taskset -pc "$3" "$BASHPID" >/dev/null
    local t0=$EPOCHREALTIME
    rg_case "$1" "$2" >"$work/rg.out"
    local t1=$EPOCHREALTIME
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }'
  )
}

# Runs one timed item; its seconds go to times[item] (rg: times[kind:rg_key]), what it found to info[item].
# q: Quarrow; q1: Quarrow on the one CPU; a: the search of REV there; r1, rn: rg -j1 and on all
# threads; r1p: rg -j1 on the one CPU; cat: cat of a folder.
declare -A times info
run_item() {
  local item=$1 kind=${1%%:*} arg=${1#*:} out cmd
  case $kind in
    q|q1|a)
      case $kind in
        q) cmd=("$driver") ;;
        q1) cmd=(taskset -c "$onecpu" "$driver") ;;
        a) cmd=(taskset -c "$onecpu" "$revdriver") ;;
      esac
      local IFS='|' name folder criteria lookup mode form terms
      read -r name folder criteria lookup mode form terms <<<"${cases[$arg]}"
      if ! out=$("${cmd[@]}" "$data/$folder" "$criteria" "$lookup" "$mode" 2>"$work/driver.err"); then
        cat "$work/driver.err" >&2
        echo "the search driver failed on: $name (${cmd[*]})" >&2
        exit 1
      fi
      times[$item]+="$(field elapsed "$out") "
      # Keeps the largest peak of all rounds.
      local peak old
      peak=$(field peak_rss_kb "$out")
      old=$(field peak_rss_kb "${info[$item]:-}")
      [ -n "$old" ] && [ "$old" -gt "$peak" ] && out=${out/peak_rss_kb=$peak/peak_rss_kb=$old}
      info[$item]=$out
      ;;
    r1|rn|r1p)
      local j=-j1 pin=""
      [ "$kind" = rn ] && j=-j$cores
      [ "$kind" = r1p ] && pin=$onecpu
      times[$kind:$(rg_key "$arg")]+="$(time_rg "$arg" "$j" "$pin") "
      info[$item]=$(awk -F: '{ s += $NF } END { print s + 0 }' "$work/rg.out")
      ;;
    cat)
      local t0=$EPOCHREALTIME
      xargs -0 -a "$work/${arg//\//_}.list" cat >/dev/null
      local t1=$EPOCHREALTIME
      times[$item]+="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }') "
      ;;
  esac
}
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" <<<"$2"; }

items=()
for i in "${!cases[@]}"; do
  items+=("q:$i" "r1:$i" "rn:$i")
  [ "$onecore" = 1 ] && items+=("q1:$i" "r1p:$i")
  [ -n "$rev" ] && items+=("a:$i")
done
for f in "${folders[@]}"; do items+=("cat:$f"); done

# Warm page cache and libraries first: every round then reads from memory.
for f in "${folders[@]}"; do xargs -0 -a "$work/${f//\//_}.list" cat >/dev/null; done
"$driver" "$data/one" "$RARE" Contains Any >/dev/null 2>&1
[ -n "$rev" ] && "$revdriver" "$data/one" "$RARE" Contains Any >/dev/null 2>&1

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
# Median seconds of item kind $1 for case $2 (rg kinds pool by command).
med() {
  case $1 in
    r1|rn|r1p) median "${times[$1:$(rg_key "$2")]}" ;;
    *) median "${times[$1:$2]}" ;;
  esac
}
# Peak and its limit in MB for item $1: 2 × the bytes shown + 40 MB.
peak_mb() { awk -v k="$(field peak_rss_kb "${info[$1]}")" 'BEGIN { printf "%.1f", k * 1024 / 1e6 }'; }
limit_mb() { awk -v s="$(field shown_bytes "${info[$1]}")" 'BEGIN { printf "%.1f", (2 * s + 40e6) / 1e6 }'; }
secs() { awk -v s="$1" 'BEGIN { printf "%.3f", s }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
met() { awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l) ? "yes" : "**no**" }'; }
# A ratio of at most 1 is met; up to $2 it is within the noise, which the cell says.
near() { awk -v v="$1" -v n="$2" 'BEGIN { printf "%s", (v <= 1.0) ? "yes" : (v <= n) ? sprintf("within %.0f %% noise", 100 * (n - 1)) : "**no**" }'; }

# The command line as given, the note's text left out: it has a line of its own.
shown=() skip=0
for a in "${args[@]}"; do
  if [ "$skip" = 1 ]; then shown+=("…"); skip=0; else shown+=("$a"); fi
  [ "$a" = --note ] && skip=1
done
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
commit=$(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo unknown)
dirty=""
[ -n "$(git -C "$repo" status --porcelain --untracked-files=no 2>/dev/null)" ] && dirty=" (with changes not committed)"
bigmb=$(awk -v b="$BIG_BYTES" 'BEGIN { printf "%.0f", b / 1e6 }')
report=$work/report.md
{
  echo "## Latest run"
  echo
  echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC'); commit $commit$dirty; \`bench/run.sh ${shown[*]}\`; the run took $took s"
  echo "- Machine: $cpu; $cores cores for this run ($(nproc --all) in the machine)$([ "$onecore" = 1 ] && echo ", one-core pass on CPU $onecpu"); load average at start $loadavg"
  awk -v s="$size" -v f="$files" -v l="$TREE_LINES" -v a="$TREE_ACCENTED_LINES" -v b="$bigmb" 'BEGIN {
    printf "- Tree: %.2f GB in %d CSV files, %d lines (%.1f %% with accented UTF-8), the largest of %s MB alone" \
      " in tree/big0; 10,000 files of about 1 KB, and one file of the same bytes\n", s / 1e9, f, l, 100 * a / l, b }'
  echo "- Terms: rare \"$RARE\" ($TREE_RARE_LINES lines), common \"$COMMON\" ($TREE_COMMON_LINES lines)," \
       "\"$FIRST\" (10 % of lines), \"$STREET\" (1 %); column term $RARE_COLUMN==$RARE (Last Name)"
  echo "- $rounds rounds in rotated order; median seconds, for rg of every run of the same command."
  echo "  Quarrow: Search() and the events after it, in a fresh process, window offscreen."
  echo "  rg: \`rg -j1 -i -F -c TERM -g '*.csv'\`, and the same with -j$cores (all threads); two terms: Any \`-e T1 -e T2\`,"
  echo "  All \`rg -i -F T1 | rg -i -F -c T2\`; \"*\": \`rg -c ''\`; from its start to its end. cat: \`cat\` of every file of the folder."
  echo "- Peak: the search process's peak RSS, the largest of all rounds; limit: 2 × the bytes shown + 40 MB."
  [ -n "$note" ] && echo "- $note"
  echo
  echo "| search | Quarrow s | rg -j1 s | rg -j$cores s | cat s | × rg -j1 | × rg -j$cores | × cat | results | rg lines | rows shown | shown MB | peak MB | limit MB | peak ok? |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"
  for i in "${!cases[@]}"; do
    IFS='|' read -r name folder _ <<<"${cases[$i]}"
    q=$(med q "$i") r1=$(med r1 "$i") rn=$(med rn "$i") c=$(median "${times[cat:$folder]}")
    o=${info[q:$i]}
    awk -v name="$name" -v q="$q" -v r1="$r1" -v rn="$rn" -v c="$c" -v res="$(field results "$o")" \
        -v rg="${info[r1:$i]}" -v rows="$(field rows "$o")" -v shown="$(field shown_bytes "$o")" \
        -v peak="$(peak_mb "q:$i")" -v limit="$(limit_mb "q:$i")" -v ok="$(met "$(peak_mb "q:$i")" "$(limit_mb "q:$i")")" 'BEGIN {
      printf "| %s | %.3f | %.3f | %.3f | %.3f | %.2f | %.2f | %.2f | %d | %d | %d | %.1f | %.1f | %.1f | %s |\n",
        name, q, r1, rn, c, q / r1, q / rn, q / c, res, rg, rows, shown / 1e6, peak, limit, ok }'
  done
  small=${index[10,000 files of 1 KB]} one=${index[the same bytes in one file]}
  awk -v qs="$(med q "$small")" -v qo="$(med q "$one")" -v rs="$(med r1 "$small")" -v ro="$(med r1 "$one")" \
      -v ns="$(med rn "$small")" 'BEGIN {
    printf "\nSmall files: Quarrow %.1f µs a file (%.1f × the one file of the same bytes), rg -j1 %.1f µs a file" \
      " (%.1f ×), rg on all threads %.1f µs a file.\n", qs / 1e-2, qs / qo, rs / 1e-2, rs / ro, ns / 1e-2 }'

  if [ "$onecore" = 1 ]; then
    echo
    echo "### On one core (taskset -c $onecpu)"
    echo
    if [ -n "$rev" ]; then
      echo "Quarrow and rg -j1 pinned to CPU $onecpu, and the search of commit $rev (built with $revsource) on the same CPU."
      echo
      echo "| search | Quarrow s | rg -j1 s | × rg -j1 | $rev s | × $rev | peak MB | limit MB | peak ok? |"
      echo "|---|---:|---:|---:|---:|---:|---:|---:|---|"
    else
      echo "Quarrow and rg -j1 pinned to CPU $onecpu."
      echo
      echo "| search | Quarrow s | rg -j1 s | × rg -j1 | peak MB | limit MB | peak ok? |"
      echo "|---|---:|---:|---:|---:|---:|---|"
    fi
    for i in "${!cases[@]}"; do
      name=${cases[$i]%%|*}
      q=$(med q1 "$i") r=$(med r1p "$i")
      row="| $name | $(secs "$q") | $(secs "$r") | $(ratio "$q" "$r")"
      [ -n "$rev" ] && row+=" | $(secs "$(med a "$i")") | $(ratio "$q" "$(med a "$i")")"
      echo "$row | $(peak_mb "q1:$i") | $(limit_mb "q1:$i") | $(met "$(peak_mb "q1:$i")" "$(limit_mb "q1:$i")") |"
    done
  fi

  # Every pass must find the same: the same results, rows and records for each search.
  differ=()
  for i in "${!cases[@]}"; do
    for k in q1 a; do
      [ -n "${info[$k:$i]:-}" ] || continue
      for f in results rows records; do
        if [ "$(field "$f" "${info[q:$i]}")" != "$(field "$f" "${info[$k:$i]}")" ]; then
          differ+=("${cases[$i]%%|*} ($k: $f)")
          break
        fi
      done
    done
  done
  if [ "$onecore" = 1 ]; then
    echo
    if [ ${#differ[@]} -eq 0 ]; then
      echo "Every pass found the same results, rows and records for each search."
    else
      echo "**The passes differ in:** ${differ[*]}."
    fi
  fi

  echo
  echo "### Targets"
  echo
  if [ "$onecore" = 1 ]; then
    onebasis="× rg -j1, both on one core" onekind=q1 onerg=r1p
  else
    onebasis="× rg -j1 ($cores cores for Quarrow)" onekind=q onerg=r1
  fi
  echo "One thread: the search against rg -j1$([ "$onecore" = 1 ] && echo ", both pinned to one CPU" || echo "; run with --one-core-too to pin both to one CPU")."
  echo "All cores: the search against rg on all $cores threads. Memory: the peak of every search, on all cores and on one."
  echo
  echo "| goal | search | measured | target | met? |"
  echo "|---|---|---:|---:|---|"
  # goal | search | kind of ratio (one: × rg -j1 on one core; all: × rg on all threads) | limit
  targets=(
    "one thread|Contains, rare term|one|1.3"
    "one thread|Contains, common term|one|1.8"
    "one thread|Starts With|one|2"
    "one thread|Exact Match|one|2"
    "one thread|Soundex|one|6"
    "one thread|Metaphone|one|12"
    "one thread|All, two terms|one|1.5"
    "one thread|10,000 files of 1 KB|one|2"
    "all cores|Contains, rare term|all|1.0"
    "all cores|Contains, common term|all|1.5"
    "all cores|Starts With|all|1.5"
    "all cores|Exact Match|all|1.5"
    "all cores|Soundex|all|3"
    "all cores|Metaphone|all|5"
    "all cores|10,000 files of 1 KB|all|1.5"
  )
  for t in "${targets[@]}"; do
    IFS='|' read -r goal name basis limit <<<"$t"
    i=${index[$name]}
    if [ "$basis" = one ]; then
      v=$(ratio "$(med "$onekind" "$i")" "$(med "$onerg" "$i")") what=$onebasis
      [ -n "$rev" ] && what+="; $rev: $(ratio "$(med a "$i")" "$(med r1p "$i")")"
    else
      v=$(ratio "$(med q "$i")" "$(med rn "$i")") what="× rg -j$cores"
    fi
    echo "| $goal | $name | $v $what | ≤ $limit | $(met "$v" "$limit") |"
  done
  if [ -n "$rev" ]; then
    worst="" wv=0 logs=0
    for i in "${!cases[@]}"; do
      v=$(ratio "$(med q1 "$i")" "$(med a "$i")")
      logs=$(awk -v s="$logs" -v v="$v" 'BEGIN { print s + log(v) }')
      if awk -v v="$v" -v w="$wv" 'BEGIN { exit !(v > w) }'; then wv=$v worst=${cases[$i]%%|*}; fi
    done
    gm=$(awk -v s="$logs" -v n="${#cases[@]}" 'BEGIN { printf "%.2f", exp(s / n) }')
    # Two builds of the same search differ by a few per cent on a busy machine, one search of a dozen by more.
    echo "| all cores | on one core no slower than $rev: the geometric mean of all searches | $gm × $rev | ≤ 1.0 | $(near "$gm" 1.05) |"
    echo "| all cores | on one core no slower than $rev: the slowest search, $worst | $wv × $rev | ≤ 1.0 | $(near "$wv" 1.1) |"
  else
    echo "| all cores | on one core no slower than the single-thread search | not measured: run with --against REV | ≤ 1.0 | — |"
  fi
  worst="" wp=0 wl=0 wm=-1e9
  for i in "${!cases[@]}"; do
    for k in q q1; do
      [ -n "${info[$k:$i]:-}" ] || continue
      p=$(peak_mb "$k:$i") l=$(limit_mb "$k:$i")
      m=$(awk -v p="$p" -v l="$l" 'BEGIN { print p - l }')
      if awk -v m="$m" -v w="$wm" 'BEGIN { exit !(m > w) }'; then
        wm=$m wp=$p wl=$l worst=${cases[$i]%%|*}
        if [ "$k" = q1 ]; then worst+=", one core"; fi
      fi
    done
  done
  echo "| memory | every search, the nearest its limit: $worst | $wp MB | ≤ $wl MB | $(met "$wp" "$wl") |"
  i=${index[\"*\", one large file]}
  echo "| memory | \"*\" from one file of $bigmb MB, $(field rows "${info[q:$i]}") rows shown | $(peak_mb "q:$i") MB | ≤ $(limit_mb "q:$i") MB | $(met "$(peak_mb "q:$i")" "$(limit_mb "q:$i")") |"
} >"$report"
cat "$report"

# RESULTS.md keeps everything outside its latest run's markers, the baseline among it.
if [ "$results" = 1 ]; then
  dest=$repo/bench/RESULTS.md begin="<!-- latest run: bench/run.sh --results writes from here -->" end="<!-- latest run: to here -->"
  if [ -f "$dest" ] && grep -qxF "$begin" "$dest" && grep -qxF "$end" "$dest"; then
    awk -v begin="$begin" -v end="$end" -v report="$report" '
      $0 == begin { print; while ((getline line < report) > 0) print line; skip = 1; next }
      $0 == end { skip = 0 }
      !skip' "$dest" >"$work/RESULTS.md"
  else
    { echo "# Search speed against cat and ripgrep"; echo; echo "$begin"; cat "$report"; echo "$end"
      [ -f "$dest" ] && { echo; cat "$dest"; }; } >"$work/RESULTS.md"
  fi
  cp "$work/RESULTS.md" "$dest"
  echo "wrote bench/RESULTS.md" >&2
fi
