#!/usr/bin/env bash
# Drives the built program as a person would, on a private Xvfb display: chooses a folder through the
# folder dialog, types criteria, presses Enter, checks the window and the grid's result colours on a
# screenshot, saves the results through the save dialog and compares the file, closes the window and
# checks the exit code and the settings file; then, under a window manager, types criteria at start,
# opens and closes the help with F1 and Escape, closes the window during a search, maximizes and closes
# the window with the title bar's requests and checks that it stores and reopens the maximized state.
# Usage: run-e2e.sh path/to/quarrow
set -euo pipefail

prog=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/quarrow-e2e-XXXXXX")
e2e_name=e2e
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

# The program keeps its settings next to itself: run a copy in the work folder.
mkdir -p "$work/bin" "$work/data/sub"
cp "$prog" "$work/bin/quarrow"
printf 'Name,Fruit,Count\nAnn,apple,3\nBob,pear,1\nCid,Apple pie,2\n' >"$work/data/fruit.csv"
printf 'Item;Colour\nkiwi;green\ncrab apple;red\n' >"$work/data/sub/more.csv"
printf 'Item,Note\nplum,none\n' >"$work/data/sub/nohit.csv"

start_xvfb

build_wmrequest

# Arguments are accepted and ignored, also those the windowing would otherwise take as its own options.
"$work/bin/quarrow" "$work/data/fruit.csv" --no-such-option -platform offscreen -reverse >"$work/app.log" 2>&1 &
app_pid=$!

wait_main_window

has_colour '#EDECB4' && fail "result colours before any search"

choose_folder "$work/data"

type_criteria_and_search "apple"
poll 15 has_colour '#EDECB4' || fail "no file row after the search"
has_colour '#AAB4C8' || fail "no title row after the search"
[ "$(xdotool getwindowname "$win")" = "Quarrow 2.1.7" ] || fail "title changed"
cp "$work/shot.png" "$work/result.png"

# File > "Save results as a single file", answered in the real save dialog; the saved file is compared
# byte for byte with what the grid holds.
{
    csv_line "found in: $work/data/sub/more.csv" " " " "
    csv_line "Row No." "Item" "Colour"
    csv_line "3" "crab apple" "red"
    csv_line "found in: $work/data/fruit.csv" " " " " " "
    csv_line "Row No." "Name" "Fruit" "Count"
    csv_line "2" "Ann" "apple" "3"
    csv_line "4" "Cid" "Apple pie" "2"
    csv_line
} >"$work/expected.csv"
# The scan lists sub-folders first, so more.csv's block comes before fruit.csv's.
save_results "$work/saved"
poll 15 no_others || fail "the save's progress window stayed"
cmp "$work/expected.csv" "$work/saved.csv" || {
    diff <(cat -A "$work/expected.csv") <(cat -A "$work/saved.csv") >&2 || true
    fail "the saved file differs from the grid"
}

# Clear Grid empties the grid again.
click_units 408 98
poll 5 no_colour '#EDECB4' || fail "Clear Grid left the results"

# A close request ends the run with exit code 0 and stores the settings.
"$work/wmrequest" close "$win"
wait_end "the close request"
[ -s "$work/bin/quarrow.cfg" ] || fail "no quarrow.cfg after the run"
flags() { od -An -tx1 -j38 -N1 "$work/bin/quarrow.cfg" | tr -d ' '; }
[ "$(flags)" = 00 ] || fail "state flags $(flags) after closing a window in its normal state"

# Under a window manager: maximized and then closed with the title bar's requests, the window stores the
# maximized state and opens maximized on the next start.
# Its title bar is as tall as a 2x scale makes it, taller than the program can know before it is framed.
cat >"$work/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme>
    <font place="ActiveWindow"><name>DejaVu Sans</name><size>36</size></font>
    <font place="InactiveWindow"><name>DejaVu Sans</name><size>36</size></font>
  </theme>
</openbox_config>
XML
openbox --sm-disable --config-file "$work/openbox.xml" >"$work/wm.log" 2>&1 &
wm_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
poll 15 wm_running || fail "the window manager did not start: $(cat "$work/wm.log")"
maximized() { xprop -id "$win" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
start_app() {
    "$work/bin/quarrow" >"$work/app.log" 2>&1 &
    app_pid=$!
    poll 20 main_shown || fail "the main window did not appear under the window manager: $(cat "$work/app.log")"
}
# Whether a window and its frame stand whole on the 1280x1024 screen.
on_screen() { # window id
    local l r t b x y w h
    IFS=', ' read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')"
    eval "$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: */x=/p; s/.*Absolute upper-left Y: */y=/p;
                                       s/.*Width: */w=/p; s/.*Height: */h=/p')"
    [ $((x - l)) -ge 0 ] && [ $((y - t)) -ge 0 ] && [ $((x + w + r)) -le 1280 ] && [ $((y + h + b)) -le 1024 ]
}

# From the keyboard alone: typing at start goes into the criteria and Return searches; F1 opens the help,
# whole on the screen though the main window stands low and the title bars are tall; Escape closes it.
start_app
wait_main_window
xdotool type --delay 20 "apple"
xdotool key Return
poll 15 has_colour '#EDECB4' || fail "criteria typed at start and Return gave no results"
xdotool windowmove "$win" 40 640
sleep 0.5
xdotool key F1
help_shown() { helpwin=$(find_window '^Quarrow Help$'); [ -n "$helpwin" ]; }
help_gone() { [ -z "$(find_window '^Quarrow Help$')" ]; }
poll 10 help_shown || fail "F1 did not open the help"
sleep 0.5
shot
on_screen "$helpwin" || fail "the help window runs off the screen"
xdotool key Escape
poll 5 help_gone || fail "Escape did not close the help"

# A close request during a search cancels it and ends the program as a close does: exit code 0, the
# settings stored, and no report box, which this search, too wide for the result limit, would end with.
mkdir -p "$work/big"
for d in $(seq 0 99); do mkdir "$work/big/d$d"; done
awk -v dir="$work/big" 'BEGIN { for (i = 0; i < 19000; i++) { f = sprintf("%s/d%d/f%d.csv", dir, i % 100, i)
    print "N,V" > f; for (j = 0; j < 20; j++) print j ",v" j > f; close(f) } }'
xdotool key alt+f
sleep 0.5
xdotool key Return # "Choose Search Folder", the menu's first item
answer_dialog 'Select Top Search Folder' "$work/big" folder escape
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 20 '*'
rm -f "$work/bin/quarrow.cfg"
xdotool key Return
main_win=$win
searching() { [ "$(xdotool search --onlyvisible --name '^Quarrow 2\.1\.7$' | wc -l)" -ge 2 ]; }
poll 15 searching || fail "no progress window for the search"
"$work/wmrequest" close "$main_win"
wait_end "the close request during a search"
[ -s "$work/bin/quarrow.cfg" ] || fail "no quarrow.cfg after the close request during a search"
start_app
"$work/wmrequest" maximize "$win"
poll 10 maximized || fail "the window manager did not maximize the window"
sleep 0.5
"$work/wmrequest" close "$win"
wait_end "the close request on the maximized window"
[ "$(flags)" = 44 ] || fail "state flags $(flags) after closing the maximized window, not 44"
start_app
poll 10 maximized || fail "the window stored as maximized did not open maximized"
"$work/wmrequest" close "$win"
wait_end "the close request on the reopened window"
[ "$(flags)" = 44 ] || fail "state flags $(flags) after closing the reopened maximized window, not 44"
# A stored rectangle whose title bar would stand above the screen is moved down, frame and all.
le32() { printf '\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
rect=$(le32 10)$(le32 2)$(le32 610)$(le32 402)
printf "data\x01\x02${rect}${rect}\x00\x00\x09\x00end\x00$(le32 46)" >"$work/bin/quarrow.cfg"
start_app
framed() { xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= '; }
poll 10 framed || fail "the window manager did not frame the window"
sleep 0.5
windows=$(xdotool search --onlyvisible --name '^Quarrow 2\.1\.7$' | wc -l)
[ "$windows" -eq 1 ] || fail "$windows windows of that title: the settings file was refused"
IFS=', ' read -r fl _ ft _ <<<"$(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //')"
X=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
[ "$ft" -gt 40 ] || fail "the window manager's title bar is only $ft pixels tall"
[ $((Y - ft)) -ge 0 ] && [ $((X - fl)) -ge 0 ] || fail "the frame stands off the screen: client at $X,$Y, frame $fl,$ft"
[ "$X" -eq 10 ] || fail "the window moved sideways to $X without need"
"$work/wmrequest" close "$win"
wait_end "the close request on the fitted window"
kill "$wm_pid" 2>/dev/null || true
wm_pid=""
echo "e2e: passed"
