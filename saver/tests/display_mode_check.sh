#!/usr/bin/env bash
# whirl as a display mode of the desktop's screen saver, under Xvfb: it draws
# into a window of another process (given by -window-id, then by
# XSCREENSAVER_WINDOW with -root), input sent to that window does not end
# it, and killed it ends at once, leaving the window as it was and still
# working. The screenshots stay in BUILD/shots/display-mode/.
#   display_mode_check.sh BUILD
# Exit status 77 (skipped) when Xvfb or ImageMagick is not installed.
set -uo pipefail
build=$1
out=$build/shots/display-mode
whirl=$build/bin/whirl
host=$build/tests/foreign_window
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in Xvfb xwininfo xdotool import convert; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "$tool is not installed: display mode not checked"
        exit 77
    }
done
if [ ! -x "$whirl" ] || [ ! -x "$host" ]; then fail "build whirl and foreign_window first"; fi
rm -rf "$out" && mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid='' host_pid='' whirl_pid=''
cleanup() {
    for pid in $whirl_pid $host_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/support/xvfb.sh
. "$(dirname "$0")/../../tests/support/xvfb.sh"
start_xvfb "$work" "$out/xvfb.log" -screen 0 640x480x24 -wr || fail "Xvfb did not start"
export ZINE_WINDIR=$work/windows
unset ZINE_FRONTEND ZINE_SCRIPT XSCREENSAVER_WINDOW

"$host" >"$work/window" &
host_pid=$!
for _ in $(seq 50); do [ -s "$work/window" ] && break; sleep 0.1; done
window=$(head -1 "$work/window")
[ -n "$window" ] || fail "the foreign window did not open"

# Colours in a screenshot other than the window's grey and black: the curves.
curve_pixels() {
    convert "$1" -fill black -opaque '#808080' -fill white +opaque black -format '%[fx:int(mean*w*h+0.5)]' info:
}

# One run: the command line, then what the window shows.
run() {
    local name=$1
    shift
    kill -USR1 "$host_pid"
    sleep 0.3
    "$@" >"$out/$name.log" 2>&1 &
    whirl_pid=$!
    sleep 1.5
    # Keys, clicks and pointer moves over the window: a saver run by hand
    # would end on any of them.
    xdotool mousemove 100 100 sleep 0.2 mousemove 250 200 click 1 key a key Escape 2>/dev/null
    sleep 1.5
    kill -0 "$whirl_pid" 2>/dev/null || fail "$name: whirl ended on input ($(cat "$out/$name.log"))"
    # A curve can have just been wiped for the next: look a few times.
    local drawn=0
    for _ in $(seq 10); do
        import -window "$window" "$out/$name.png" || fail "$name: no screenshot"
        import -window root "$out/$name-screen.png"
        drawn=$(curve_pixels "$out/$name.png")
        [ "$drawn" -ge 200 ] && break
        sleep 0.3
    done
    [ "$drawn" -ge 200 ] || fail "$name: only $drawn pixels of curves in the window"
    kill -TERM "$whirl_pid"
    local code=
    for _ in $(seq 30); do
        kill -0 "$whirl_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$whirl_pid" 2>/dev/null && fail "$name: whirl did not end when killed"
    wait "$whirl_pid"
    code=$?
    whirl_pid=
    [ "$code" -eq 0 ] || fail "$name: whirl ended with status $code ($(cat "$out/$name.log"))"
    # The window is still there, still the other process's, and still draws.
    kill -0 "$host_pid" 2>/dev/null || fail "$name: the window's process died"
    xwininfo -id "$window" | grep -q 'Map State: IsViewable' || fail "$name: the window is gone"
    kill -USR1 "$host_pid"
    sleep 0.3
    import -window "$window" "$out/$name-after.png"
    drawn=$(curve_pixels "$out/$name-after.png")
    [ "$drawn" -eq 0 ] || fail "$name: the window does not draw its own grey after whirl ended"
    echo "$name: $(curve_pixels "$out/$name.png") pixels of curves, ended with status 0 when killed, window intact"
}

run window-id "$whirl" -window-id "$window" -pause 1
XSCREENSAVER_WINDOW=$window run root "$whirl" --root --speed 5 --pause 1
# The blank module draws nothing: the switches stand in for control.ini.
kill -USR1 "$host_pid"
"$whirl" -window-id "$window" -module 1 >"$out/blank.log" 2>&1 &
whirl_pid=$!
sleep 2
import -window "$window" "$out/blank.png"
kill -TERM "$whirl_pid"
wait "$whirl_pid"
whirl_pid=
[ "$(curve_pixels "$out/blank.png")" -eq 0 ] || fail "blank: curves drawn with -module 1"
[ ! -e "$ZINE_WINDIR/control.ini" ] || fail "the display mode wrote control.ini"
echo "blank: nothing drawn; control.ini untouched"

# A window that is not there: one line naming the program and the window as
# the screen saver gives it (hexadecimal), and status 2.
missing() {
    local msg code
    msg=$("$@" 2>&1 >/dev/null)
    code=$?
    [ "$code" -eq 2 ] || fail "$*: status $code, not 2"
    [ "$msg" = "whirl: cannot draw into window 0x12345: no such window" ] || fail "$*: said \"$msg\""
}
XSCREENSAVER_WINDOW=0x12345 missing "$whirl" -root
missing "$whirl" -window-id 74565
echo "missing window: named in hexadecimal after whirl:, status 2"
