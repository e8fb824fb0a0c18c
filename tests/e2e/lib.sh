# Helpers shared by the end-to-end tests, sourced after the caller has set e2e_name and made its work
# folder: a private Xvfb display, polling, windows found by title, clicks in layout units, screenshots
# and their colours, the file dialogs, and the program's end. The processes they start are ended at exit;
# the work folder goes too, unless the test failed: then it keeps the screenshots and logs.
# shellcheck shell=bash

xvfb_pid=""
app_pid=""
wm_pid=""
failed=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    [ -n "$failed" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "$e2e_name: $*" >&2
    failed=1
    echo "$e2e_name: screenshots and logs kept in $work" >&2
    exit 1
}
# Runs a check until it succeeds or the seconds run out.
poll() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -ge $end ] && return 1
        sleep 0.2
    done
}

# A display of our own: Xvfb picks a free number and writes it to the given descriptor.
start_xvfb() {
    mkdir -p "$work/xdg" "$work/config"
    chmod 700 "$work/xdg"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    poll 15 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
    export XDG_RUNTIME_DIR="$work/xdg" XDG_CONFIG_HOME="$work/config"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

find_window() { # name -> first visible window id
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1
}
main_title='Quarrow 2.1.7'
main_shown() { win=$(find_window "^${main_title//./\\.}\$"); [ -n "$win" ]; }
# The program's other windows of that title: its progress window and its boxes, oldest first.
others() { xdotool search --onlyvisible --name "^${main_title//./\\.}\$" 2>/dev/null | grep -vx "$win" | sort -n || true; }
no_others() { [ -z "$(others)" ]; }
# Waits for the main window and takes its geometry; the layout is 564 x 320 units.
wait_main_window() {
    poll 20 main_shown || fail "the main window did not appear: $(cat "$work/app.log")"
    [ "$(xdotool getwindowname "$win")" = "$main_title" ] || fail "wrong title"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
    [ "$win_w" -ge 564 ] && [ "$win_h" -ge 320 ] || fail "window smaller than its layout: ${win_w}x${win_h}"
}
click_units() { # x y in layout units from the top left
    xdotool mousemove --window "$win" $(($1 * win_w / 564)) $(($2 * win_h / 320)) click 1
}
shot() { import -window root "$work/shot.png" || fail "no screenshot"; }
# Share of the window's pixels in exactly this colour, as a fraction.
colour_share() {
    convert "$work/shot.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage -alpha off \
        -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:mean]' info:
}
has_colour() {
    shot
    local share
    share=$(colour_share "$1") && [ -n "$share" ] || fail "cannot read the screenshot"
    awk -v v="$share" 'BEGIN { exit !(v > 0) }'
}
no_colour() { ! has_colour "$1"; }

# Answers a file dialog of this title by typing text into its name field and pressing Enter. With
# "escape", Escape first closes the completion list that the folder dialog opens over its field.
answer_dialog() { # title text what [escape]
    local title=$1 text=$2 what=$3 escape=${4:-} dlg=""
    shown() { dlg=$(find_window "^$title\$"); [ -n "$dlg" ]; }
    gone() { [ -z "$(find_window "^$title\$")" ]; }
    poll 10 shown || fail "the $what dialog did not open"
    sleep 0.5
    xdotool windowfocus "$dlg"
    sleep 0.3
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$text"
    sleep 0.5
    for _ in 1 2 3; do
        [ -n "$escape" ] && { xdotool key Escape 2>/dev/null || true; }
        gone && break
        xdotool key Return
        poll 2 gone && break
    done
    gone || fail "the $what dialog did not take $text"
}
# The folder button, then the folder typed into the dialog.
choose_folder() { # folder
    xdotool windowfocus "$win"
    click_units 18 57
    answer_dialog 'Select Top Search Folder' "$1" folder escape
}
# Criteria typed into the field; Enter runs the search.
type_criteria_and_search() { # criteria
    xdotool windowfocus "$win"
    sleep 0.3
    click_units 60 98
    xdotool type --delay 20 "$1"
    xdotool key Return
}
# File > "Save results as a single file", answered in the real save dialog.
save_results() { # path without .csv, which the save forces
    xdotool windowfocus "$win"
    sleep 0.3
    click_units 10 10
    sleep 0.5
    xdotool key Down Down Down Return
    answer_dialog 'Save As csv file' "$1.txt" save
    poll 30 test -s "$1.csv" || fail "no $1.csv (the extension is forced to .csv)"
}

csv_line() { # cells -> one line of ten quoted cells and CR LF
    local cells=("$@") out="" i
    for i in $(seq 0 9); do
        [ "$i" -gt 0 ] && out+=","
        out+="\"${cells[$i]:-}\""
    done
    printf '%s\r\n' "$out"
}

# The requests of a window's title-bar buttons: close (WM_DELETE_WINDOW, which the window manager
# sends the program) and maximize (_NET_WM_STATE, which the program's window manager carries out);
# xdotool has neither.
build_wmrequest() {
    cat >"$work/wmrequest.c" <<'C'
#include <X11/Xlib.h>
#include <stdlib.h>
#include <string.h>
int main(int argc, char** argv)
{
    Display* d = XOpenDisplay(NULL);
    if (!d || argc < 3)
        return 1;
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = (Window)strtoul(argv[2], NULL, 0);
    e.xclient.format = 32;
    if (strcmp(argv[1], "close") == 0) {
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    } else if (strcmp(argv[1], "maximize") == 0) {
        e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
        e.xclient.data.l[0] = 1; /* add */
        e.xclient.data.l[1] = (long)XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False);
        e.xclient.data.l[2] = (long)XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
        e.xclient.data.l[3] = 2; /* as a pager or a title-bar button asks */
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        return 1;
    }
    XCloseDisplay(d);
    return 0;
}
C
    "${CC:-cc}" -o "$work/wmrequest" "$work/wmrequest.c" -lX11 || fail "cannot build the window-request helper"
}

ended() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_end() { # what
    poll 10 ended || fail "the program did not end after $1"
    set +e
    wait "$app_pid"
    code=$?
    set -e
    app_pid=""
    [ "$code" -eq 0 ] || fail "exit code $code after $1: $(cat "$work/app.log")"
}
