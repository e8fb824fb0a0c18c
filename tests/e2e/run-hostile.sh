#!/usr/bin/env bash
# Drives the built program over a hostile folder tree on a private Xvfb display: a FIFO and a link to
# /dev/zero named like CSV files, a dangling link, a link loop and a folder that links to itself, a
# binary file, a 4 MB line without a line feed, NUL bytes, a file name that is not UTF-8, a title line
# of 20,000 fields and 3,000 small files, beside CSV files with known hits. The search must end,
# report each file it could not read in its own box, save exactly the hits it could read, and leave
# every file of the tree as it was. Unreadable things are links and FIFOs, so it holds as root too.
# Usage: run-hostile.sh path/to/quarrow
set -euo pipefail

prog=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/quarrow-hostile-XXXXXX")
e2e_name=hostile
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

mkdir -p "$work/bin"
cp "$prog" "$work/bin/quarrow"

# The tree, and the blocks its search for "needle" must give: one line per grid row, cells joined by TAB
# without the empty ones at the end.
tree=$work/tree
mkdir -p "$tree/sub" "$tree/loopdir" "$tree/many"
: >"$work/expected.txt"
expect() { # rows, each a list of cells separated by "|"
    local row
    for row in "$@"; do printf '%s\n' "${row//|/$'\t'}" >>"$work/expected.txt"; done
}
file_row() { # path titles: the file row, a blank cell for each title
    printf 'found in: %s' "$1" >>"$work/expected.txt"
    printf '\t %.0s' $(seq 1 "$2") >>"$work/expected.txt"
    printf '\n' >>"$work/expected.txt"
}

printf 'Name,Fruit,Count\nAnn,needle,3\nBob,pear,1\n' >"$tree/hits.csv"
file_row "$tree/hits.csv" 3
expect "Row No.|Name|Fruit|Count" "2|Ann|needle|3"
printf 'Item;Colour\nhay;green\nNeedle point;red\n' >"$tree/sub/semi.csv"
file_row "$tree/sub/semi.csv" 2
expect "Row No.|Item|Colour" "3|Needle point|red"

mkfifo "$tree/fifo.csv"
ln -s /dev/zero "$tree/zero.csv"
ln -s "$tree/nowhere/gone.csv" "$tree/dangling.csv"
ln -s loop.csv "$tree/loop.csv"
ln -s . "$tree/loopdir/again"
unreadable=(dangling.csv fifo.csv loop.csv zero.csv)

# Random bytes: NUL, line feeds, quotes and delimiters anywhere, but no letter n, so no hit.
head -c 65536 /dev/urandom | tr 'nN' 'xx' >"$tree/binary.csv"

# One line without a line feed, with the hit at its very end, longer than a read, a first buffer and a
# piece (64 KiB, 256 KiB, 1 MiB), so it spans several pieces.
big=4000000
{
    printf 'Name,Note\nBig,'
    head -c $big /dev/zero | tr '\0' 'x'
    printf 'needle'
} >"$tree/big.csv"
file_row "$tree/big.csv" 2
expect "Row No.|Name|Note"
{
    printf '2\tBig\t'
    head -c $big /dev/zero | tr '\0' 'x'
    printf 'needle\n'
} >>"$work/expected.txt"

printf 'Name,Fruit\nA\0nn,nee\0dle pie\nBob,pear\n' >"$tree/nul.csv"
file_row "$tree/nul.csv" 2
expect "Row No.|Name|Fruit" "2|Ann|needle pie"

odd=$(printf 'caf\351.csv')
printf 'Name,Fruit\nCaf,needle\n' >"$tree/$odd"
file_row "$tree/$odd" 2
expect "Row No.|Name|Fruit" "2|Caf|needle"

# A title line longer than a read, of more columns than a screen shows.
wide=20000
seq -f 'c%.0f' 1 $wide | paste -sd, >"$tree/wide.csv"
printf 'w1,needle\n' >>"$tree/wide.csv"
file_row "$tree/wide.csv" $wide
{ printf 'Row No.\t'; seq -f 'c%.0f' 1 $wide | paste -sd'\t'; } >>"$work/expected.txt"
expect "2|w1|needle"

for d in $(seq -w 0 29); do
    mkdir "$tree/many/d$d"
    for f in $(seq -w 0 99); do
        printf 'Name,Fruit\nx,y\n' >"$tree/many/d$d/f$f.csv"
    done
done
printf 'z,needle\n' >>"$tree/many/d07/f42.csv"
file_row "$tree/many/d07/f42.csv" 2
expect "Row No.|Name|Fruit" "3|z|needle"

sums() { (cd "$tree" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum && find . | LC_ALL=C sort); }
sums >"$work/before.txt"

start_xvfb
build_wmrequest
"$work/bin/quarrow" >"$work/app.log" 2>&1 &
app_pid=$!
wait_main_window
choose_folder "$tree"
type_criteria_and_search "needle"

# The search: each box that comes up is answered and counted. A box is modal over the progress window,
# which came first and so has the lower id. The search has ended when neither is left and the results show.
boxes=0
deadline=$((SECONDS + 90))
while :; do
    [ $SECONDS -lt $deadline ] || { shot; fail "the search did not end ($boxes boxes answered)"; }
    mapfile -t wins < <(others)
    if [ ${#wins[@]} -ge 2 ]; then
        box=${wins[-1]}
        xdotool windowfocus "$box" 2>/dev/null || true
        sleep 0.2
        xdotool key Return
        box_gone() { ! others | grep -qx "$box"; }
        poll 5 box_gone || { shot; fail "a box did not close on Return"; }
        boxes=$((boxes + 1))
    elif [ ${#wins[@]} -eq 0 ] && has_colour '#EDECB4'; then
        break
    fi
    sleep 0.2
done
# The "Unable to open" box for every entry that is not a readable file, and no other box.
[ "$boxes" -eq ${#unreadable[@]} ] || fail "$boxes boxes for ${#unreadable[@]} unreadable entries (${unreadable[*]})"

# The saved results, each block's rows as the grid holds them, against the expected blocks.
save_results "$work/saved"
poll 15 no_others || fail "the save's progress window stayed"
cells() { # saved CSV -> the rows as TAB-joined cells without the empty ones at the end; no empty rows
    sed -e 's/\r$//' -e 's/^"//' -e 's/"$//' -e 's/","/\t/g' -e 's/\t*$//' "$1" | grep -av '^$' || true
}
blocks_sorted() { # the blocks in the order of their file rows; the scan's order follows the file system's
    awk 'index($0, "found in: ") == 1 { key = $0; sub(/\t.*/, "", key) } { printf "%s\001%09d\001%s\n", key, NR, $0 }' |
        LC_ALL=C sort -t $'\001' -k1,1 -k2,2 | cut -d $'\001' -f3-
}
cells "$work/saved.csv" | blocks_sorted >"$work/got.txt"
blocks_sorted <"$work/expected.txt" >"$work/want.txt"
cmp -s "$work/want.txt" "$work/got.txt" || {
    diff <(cut -c1-160 "$work/want.txt" | cat -A) <(cut -c1-160 "$work/got.txt" | cat -A) >&2 || true
    fail "the saved results differ from the hits of the readable files"
}

"$work/wmrequest" close "$win"
wait_end "the close request"

# Not a byte of the tree changed, and nothing was added to it or taken from it.
sums >"$work/after.txt"
cmp -s "$work/before.txt" "$work/after.txt" || {
    diff "$work/before.txt" "$work/after.txt" >&2 || true
    fail "the tree changed"
}
[ -p "$tree/fifo.csv" ] || fail "the FIFO is gone"
echo "hostile: passed"
