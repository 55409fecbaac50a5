#!/usr/bin/env bash
# whirl in its own window under Xvfb, driven as a user would: "/s" covers
# the screen and draws curves, and ends at once with status 0 on a key, on
# a click and on a pointer move, and when it is killed; "/c" opens the
# settings dialog in a window of its own, whose Escape ends it. The screenshots stay in
# BUILD/shots/window/.
#   window_check.sh BUILD
# Exit status 77 (skipped) when Xvfb, xdotool or ImageMagick is not installed.
set -uo pipefail
build=$1
out=$build/shots/window
whirl=$build/bin/whirl
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "$tool is not installed: the window not checked"
        exit 77
    }
done
[ -x "$whirl" ] || fail "build whirl first"
rm -rf "$out" && mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid= whirl_pid=
cleanup() {
    for pid in $whirl_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/support/xvfb.sh
. "$(dirname "$0")/../../tests/support/xvfb.sh"
start_xvfb "$work" "$out/xvfb.log" -screen 0 640x480x24 || fail "Xvfb did not start"
export ZINE_WINDIR=$work/windows
unset ZINE_FRONTEND ZINE_SCRIPT ZINE_WINDOWED ZINE_SCREEN XSCREENSAVER_WINDOW
mkdir -p "$ZINE_WINDIR"
printf '[ScreenSaver.Whirligram]\r\nModuleIndex=5\r\nSpeed=5\r\nPauseTime=4\r\n' >"$ZINE_WINDIR/control.ini"

# Pixels of a screenshot that are not black.
lit_pixels() {
    convert "$1" -fill white +opaque black -format '%[fx:int(mean*w*h+0.5)]' info:
}
# ends_by NAME ACTION...: starts "/s", checks it draws, does ACTION and
# expects whirl to be gone with status 0 within 3 s.
ends_by() {
    local name=$1
    shift
    xdotool mousemove 320 240
    "$whirl" /s >"$out/$name.log" 2>&1 &
    whirl_pid=$!
    local drawn=0
    for _ in $(seq 20); do
        sleep 0.3
        import -window root "$out/$name.png" 2>/dev/null || continue
        drawn=$(lit_pixels "$out/$name.png")
        [ "$drawn" -ge 100 ] && break
    done
    [ "$drawn" -ge 100 ] || fail "$name: only $drawn pixels of curves on the screen"
    "$@"
    for _ in $(seq 30); do
        kill -0 "$whirl_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$whirl_pid" 2>/dev/null && fail "$name: whirl did not end"
    wait "$whirl_pid"
    local code=$?
    whirl_pid=
    [ "$code" -eq 0 ] || fail "$name: whirl ended with status $code ($(cat "$out/$name.log"))"
    echo "$name: $drawn pixels of curves, then ended with status 0"
}
ends_by key xdotool key a
ends_by click xdotool click 1
ends_by move xdotool mousemove 400 300
terminate() { kill -TERM "$whirl_pid"; }
ends_by term terminate

# The settings dialog: a window of its own just the dialog's size, titled
# with its caption and not full screen; drawn with its texts, the About box
# opened over it and closed again, gone on Escape, and nothing written.
cp "$ZINE_WINDIR/control.ini" "$work/control.before"
"$whirl" /c >"$out/dialog.log" 2>&1 &
whirl_pid=$!
sleep 1.5
import -window root "$out/dialog.png"
convert "$out/dialog.png" -fill black -opaque '#C0C0C0' "$work/dialog-only.png"
[ "$(lit_pixels "$work/dialog-only.png")" -ge 10000 ] || fail "dialog: nothing drawn"
id=$(xdotool search --name '^Whirligram Screen Saver$' | head -1)
[ -n "$id" ] || fail "dialog: no window titled \"Whirligram Screen Saver\""
eval "$(xdotool getwindowgeometry --shell "$id")"
[ "$WIDTH" -lt 640 ] && [ "$HEIGHT" -lt 480 ] || fail "dialog: a ${WIDTH}x${HEIGHT} window, not the dialog's size"
xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q FULLSCREEN && fail "dialog: the window asks for full screen"
import -window "$id" "$out/dialog-window.png"
# The dialog's black frame runs along the window's edges: no desktop around it.
for corner in 0,0 $((WIDTH - 1)),$((HEIGHT - 1)); do
    pixel=$(convert "$out/dialog-window.png" -format "%[pixel:p{$corner}]" info:)
    case $pixel in black | "srgb(0,0,0)" | "rgb(0,0,0)") ;; *) fail "dialog: the window's corner $corner is $pixel, not the dialog's frame" ;; esac
done
xdotool key alt+a
sleep 0.8
import -window "$id" "$out/about.png"
[ "$(compare -metric AE "$out/dialog-window.png" "$out/about.png" null: 2>&1)" -gt 1000 ] ||
    fail "dialog: Alt+A opened no About box over it"
xdotool key Return
sleep 0.8
import -window "$id" "$out/about-closed.png"
[ "$(compare -metric AE "$out/dialog-window.png" "$out/about-closed.png" null: 2>&1)" -eq 0 ] ||
    fail "dialog: the About box left a mark (see $out/about-closed.png)"
echo "dialog: a ${WIDTH}x${HEIGHT} window titled with its caption, About opened over it and closed"
xdotool key Escape
for _ in $(seq 30); do
    kill -0 "$whirl_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$whirl_pid" 2>/dev/null && fail "dialog: Escape did not close it"
wait "$whirl_pid"
whirl_pid=
cmp -s "$work/control.before" "$ZINE_WINDIR/control.ini" || fail "dialog: Escape changed control.ini"
echo "dialog: drawn, closed by Escape, control.ini untouched"
