#!/bin/bash
# Cross-builds whirl.scr and runs it under Wine on a private X server:
#   1. "/s": curves appear on black; 3 pixels of pointer movement keep it
#      running, the 4th pixel ends it; a key ends it, and a mouse button.
#   2. "/c": the settings dialog comes up; a new Module choice and OK write
#      control.ini in the Windows directory, checked byte for byte.
#   3. the password: both builds derive the same record, and each opens the
#      other's; Change Password takes the old password of an earlier-form
#      record and stores the new one in today's form, which the Linux build
#      opens; the About box shows its revision on Alt+V; Cancel writes no
#      settings; then with a record made by the Linux build "/s" asks for the
#      password, refuses a wrong one and ends on the right one.
#   4. "/p <window>": the saver's window fills that window and ends with it.
#   Along the way "/s" is timed: one batch of the curves per 55 ms whatever
#   rate Wine delivers the saver's 10 ms timer at (18.2 a second, within 10%).
# The Wine prefix is made once per build folder (BUILD_DIR/wine-prefix, see
# wine_prefix.sh) and reused; the X server gets a resource database, as a
# desktop has, so Xlib does not look for resource files at every lookup.
# Usage: wine_check.sh SOURCE_DIR BUILD_DIR [CMAKE]
# WHIRL_SAVER_DIR, when set, names another folder of saver sources to build.
# Exit 0 passed, 1 failed, 77 skipped (a tool is missing).
set -u
src=$1
build=$2
cmake_cmd=${3:-cmake}
here=$src/tests/wine
work=$build/wine-check
out=$work/out
tools=$build/wine-tools

x_ready=
skip() { echo "SKIP: $*"; exit 77; }
fail() {
    echo "FAIL: $*"
    if [ -n "$x_ready" ]; then
        # What was on the screen, and which window had the keyboard.
        import -window root "$out/failure.png" 2>/dev/null
        echo "focus: $(xdotool getwindowfocus getwindowname 2>/dev/null)"
        for w in $(xdotool search --name . 2>/dev/null); do
            echo "window $w: $(xdotool getwindowname "$w" 2>/dev/null)"
        done
    fi
    for f in "$out"/*.log; do [ -s "$f" ] && { echo "--- $f"; tail -20 "$f"; }; done
    exit 1
}

for tool in x86_64-w64-mingw32-g++ x86_64-w64-mingw32-windres; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

rm -rf "$work"
mkdir -p "$out"

# --- the cross build -------------------------------------------------------
# The README's own two lines, run at the checkout's root as a user types
# them, with this check's folder for their build-win32 (and the cmake this
# build was made with first on the path).
mapfile -t cross < <(sed -n '/^    cmake .*build-win32/{s/ *#.*//;s/^ *//;p}' "$src/README.md")
[ "${#cross[@]}" = 2 ] || fail "README.md: no cross build lines for build-win32 (found ${#cross[@]})"
win32=$build/saver-win32
configure=${cross[0]//build-win32/\"$win32\"}
compile=${cross[1]//build-win32/\"$win32\"}
# WHIRL_SAVER_DIR, when set, points the same build at other saver sources.
[ -n "${WHIRL_SAVER_DIR:-}" ] && configure="$configure -DWHIRL_SAVER_DIR=\"$WHIRL_SAVER_DIR\""
echo "cross build: $configure && $compile" >"$out/configure.log"
(cd "$src" && PATH="$(dirname "$cmake_cmd"):$PATH" timeout 60 bash -c "$configure") \
    >>"$out/configure.log" 2>&1 || fail "configuring the Windows build"
(cd "$src" && PATH="$(dirname "$cmake_cmd"):$PATH" timeout 120 bash -c "$compile") \
    >"$out/build.log" 2>&1 || fail "building whirl.scr"
mkdir -p "$build/bin" "$tools"
cp "$win32/whirl.scr" "$build/bin/whirl.scr"
# String 1 names the saver in the system's list of screen savers.
x86_64-w64-mingw32-windres -i "$win32/whirl.scr" -O rc 2>/dev/null | grep -qx '  1, "Whirligram"' ||
    fail "whirl.scr has no string 1 \"Whirligram\""
# made OUT SOURCES...: true when OUT is newer than every source.
made() {
    local target=$1
    shift
    [ -f "$target" ] || return 1
    for f in "$@"; do [ "$target" -nt "$f" ] || return 1; done
}
# A stand-in for the system's settings page, for the preview.
made "$tools/preview_host.exe" "$here/preview_host.cpp" ||
    x86_64-w64-mingw32-g++ -O2 -static -Wall -Wextra -Werror "$here/preview_host.cpp" \
        -o "$tools/preview_host.exe" -lgdi32 >"$out/preview-build.log" 2>&1 ||
    fail "building the preview host"
# The password records of both builds, from the same source.
linux_record=$build/tests/password_record
[ -x "$linux_record" ] || fail "no $linux_record: build the tree first"
made "$tools/password_record.exe" "$here/password_record.cpp" "$src/platform/win/password_hash.cpp" \
    "$src/platform/win/password_hash.h" ||
    x86_64-w64-mingw32-g++ -std=c++20 -O2 -static -Wall -Wextra -Werror -I"$src" "$here/password_record.cpp" \
        "$src/platform/win/password_hash.cpp" -o "$tools/password_record.exe" -lbcrypt \
        >"$out/password-record-build.log" 2>&1 || fail "building the Windows password_record"
echo "built $build/bin/whirl.scr (${SECONDS}s)"

for tool in wine wineserver Xvfb xdotool import convert compare; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed, whirl.scr not run"
done

# --- a private X server and Wine prefix --------------------------------------
xvfb_pid=
cleanup() {
    [ -n "$x_ready" ] && timeout 10 wineserver -k >/dev/null 2>&1
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT

# shellcheck source=tests/support/xvfb.sh
. "$here/../support/xvfb.sh"
start_xvfb "$work" "$out/xvfb.log" -screen 0 640x480x24 || fail "Xvfb did not start"
# shellcheck source=tests/wine/wine_prefix.sh
. "$here/wine_prefix.sh"
load_x_resources
x_ready=1

# One Wine server for the whole check: started afresh between runs, the desktop
# process waits 10 s for a service before the next window can open.
wine_prefix "$build" >"$out/prefix.log" 2>&1 || { cat "$out/prefix.log"; fail "making the Wine prefix"; }
echo "Wine prefix ready (${SECONDS}s)"
windir=$WINEPREFIX/drive_c/windows
[ -d "$windir" ] || fail "no Windows directory in the prefix"
scr=$work/whirl.scr
cp "$build/bin/whirl.scr" "$scr"

saver_pid=
# Starts whirl.scr with the given switch in the background.
start_saver() {
    timeout 40 wine "$scr" "$@" >>"$out/saver.log" 2>&1 &
    saver_pid=$!
}
# The waits below look every 50 ms.
# Waits up to 15 s for a window with exactly this title.
wait_window() {
    for _ in $(seq 300); do
        xdotool search --name "^$1\$" >/dev/null 2>&1 && return 0
        kill -0 "$saver_pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
# True when a window with exactly this title has the keyboard focus.
has_focus() {
    focus=$(xdotool getwindowfocus 2>/dev/null)
    xdotool search --name "^$1\$" 2>/dev/null | grep -qx "$focus"
}
# Waits up to 10 s until a window with exactly this title has the keyboard focus,
# so that keys sent next reach it.
wait_focus() {
    for _ in $(seq 200); do
        has_focus "$1" && return 0
        sleep 0.05
    done
    return 1
}
# Waits up to 10 s until such a window has lost the keyboard focus.
wait_focus_gone() {
    for _ in $(seq 200); do
        has_focus "$1" || return 0
        sleep 0.05
    done
    return 1
}
running() { kill -0 "$saver_pid" 2>/dev/null; }
# Waits up to 5 s for the saver to end by itself; true when it did, with status 0.
ended() {
    for _ in $(seq 100); do
        if ! running; then wait "$saver_pid"; return $?; fi
        sleep 0.05
    done
    return 1
}

# --- 1. the saver --------------------------------------------------------------
printf '[ScreenSaver.Whirligram]\r\nModuleIndex=5\r\nSpeed=5\r\nPauseTime=6\r\n' \
    >"$windir/control.ini"

xdotool mousemove 100 100
# Wine's relay trace names each call the saver makes to GdiFlush, once a batch.
WINEDEBUG=+relay timeout 40 wine "$scr" /s 2>"$out/relay.log" >>"$out/saver.log" &
saver_pid=$!
wait_window Whirligram || fail "/s: no saver window"
sleep 0.5
flushes() { grep -c 'Call gdi32.GdiFlush' "$out/relay.log"; }
t0=$(date +%s.%N) n0=$(flushes)
sleep 2
t1=$(date +%s.%N) n1=$(flushes)
pace=$(awk -v n=$((n1 - n0)) -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.1f", n / (t1 - t0) }')
echo "saver pace: $((n1 - n0)) batches in $(awk -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.2f", t1 - t0 }') s, $pace a second"
awk -v p="$pace" 'BEGIN { exit !(p >= 16.4 && p <= 20.0) }' ||
    fail "/s: $pace batches a second, not one per 55 ms (18.2)"
import -window root "$out/saver.png"
nonblack=$(convert "$out/saver.png" -colorspace gray -threshold 0 -format '%[fx:mean]' info:)
colours=$(convert "$out/saver.png" -format '%k' info:)
corner=$(convert "$out/saver.png" -crop 4x4+0+0 -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
# The drawn pixels spread over a curve's extent, not one spot.
extent=$(convert "$out/saver.png" -colorspace gray -threshold 0 -trim -format '%w %h' info:)
echo "saver screen: non-black fraction $nonblack, $colours colours, drawing ${extent/ /x}"
awk -v f="$nonblack" 'BEGIN { exit !(f > 0.001 && f < 0.5) }' || fail "/s: no curves on black"
[ "$colours" -ge 2 ] || fail "/s: nothing drawn"
read -r width height <<<"$extent"
if [ "$width" -lt 100 ] || [ "$height" -lt 100 ]; then fail "/s: the drawing is no curve ($extent)"; fi
awk -v c="$corner" 'BEGIN { exit !(c == 0) }' || fail "/s: the background is not black"

xdotool mousemove 101 102   # 1 + 2 = 3 pixels: keeps running
sleep 0.5
running || fail "/s: ended after a 3-pixel move"
xdotool mousemove 102 102   # 4 pixels from the start
ended || fail "/s: did not end after a 4-pixel move"

start_saver /S
wait_window Whirligram || fail "/S: no saver window"
wait_focus Whirligram || fail "/S: the saver window has no keyboard focus"
xdotool key a
ended || fail "/S: did not end on a key"

start_saver s
wait_window Whirligram || fail "s: no saver window"
wait_focus Whirligram || fail "s: the saver window has no keyboard focus"
xdotool click 1
ended || fail "s: did not end on a mouse button"
echo "saver: runs, keeps running at 3 pixels, ends at 4, on a key and on a button (${SECONDS}s)"

# --- 2. the settings dialog --------------------------------------------------------
printf '[Desktop]\r\nScreenSaveActive=1\r\n[ScreenSaver.Whirligram]\r\nModuleIndex=7\r\n' \
    >"$windir/control.ini"
start_saver /c
wait_window "Whirligram Screen Saver" || fail "/c: no settings dialog"
wait_focus "Whirligram Screen Saver" || fail "/c: the dialog has no keyboard focus"
sleep 0.3
import -window root "$out/dialog.png"
# The Module list has the focus: "Both" (7 is out of range) goes up to "Either"; Enter is OK.
xdotool key Up
sleep 0.3
xdotool key Return
ended || fail "/c: the dialog did not close on OK"
cmp "$windir/control.ini" "$here/expected_control.ini" ||
    { od -c "$windir/control.ini" | head -20; fail "/c: control.ini differs"; }
echo "dialog: OK wrote control.ini as expected (${SECONDS}s)"

# --- 3. the password ------------------------------------------------------------------
# The records of the Windows build, as text without the console's CR.
win_record() { timeout 20 wine "$tools/password_record.exe" "$@" 2>>"$out/password-record.log" | tr -d '\r'; }
salt=00112233445566778899aabbccddeeff
mine=$("$linux_record" derive zine $salt 1000)
theirs=$(win_record derive zine $salt 1000)
if [ -z "$mine" ] || [ "$mine" != "$theirs" ]; then
    fail "password: the builds derive different records: Linux $mine, Windows $theirs"
fi
made_here=$("$linux_record" make zine)
made_there=$(win_record make zine)
timeout 20 wine "$tools/password_record.exe" check zine "$made_here" >/dev/null 2>&1 ||
    fail "password: the Windows build refused the Linux build's record $made_here"
"$linux_record" check zine "$made_there" || fail "password: the Linux build refused the Windows build's record $made_there"
echo "password records: both builds derive $mine; each opens the other's (${SECONDS}s)"

# A record of the earlier form, for "old" (the dollars are its own).
# shellcheck disable=SC2016
old_record='$z1$a1b2c3d4e5f60718$77b78beee84f9db28bf472864280cc45a82e03463b7f6e7f06f9b103c362f9ef'
printf '[ScreenSaver]\r\nPassword=%s\r\n\r\n[ScreenSaver.Whirligram]\r\nPWProtected=1\r\n' "$old_record" \
    >"$windir/control.ini"
start_saver /c
wait_window "Whirligram Screen Saver" || fail "password: no settings dialog"
wait_focus "Whirligram Screen Saver" || fail "password: the dialog has no keyboard focus"
xdotool key alt+s
wait_window "Change Password" || fail "password: no Change Password dialog"
wait_focus "Change Password" || fail "password: Change Password has no keyboard focus"
sleep 0.2
import -window root "$out/change-password.png"
xdotool type old
xdotool key Tab
xdotool type zine
xdotool key Tab
xdotool type zine
xdotool key Return
wait_focus "Whirligram Screen Saver" ||
    fail "password: Change Password did not take the old password of the earlier-form record"
# The About box on the way: Alt+V on the hidden spot over the icon shows the revision.
xdotool key alt+a
wait_focus_gone "Whirligram Screen Saver" || fail "about: no About box"
sleep 0.3
import -window root "$out/about.png"
xdotool key alt+v
for _ in $(seq 20); do
    sleep 0.1
    import -window root "$out/about-revision.png"
    changed=$(compare -metric AE "$out/about.png" "$out/about-revision.png" null: 2>&1)
    [ "${changed%% *}" -gt 0 ] 2>/dev/null && break
done
[ "${changed%% *}" -gt 0 ] 2>/dev/null || fail "about: Alt+V showed no revision text ($changed)"
xdotool key Escape
wait_focus "Whirligram Screen Saver" || fail "about: the box did not close"
xdotool key Escape
ended || fail "password: the settings dialog did not close on Cancel"
! grep -q ModuleIndex "$windir/control.ini" || fail "password: Cancel wrote the settings"
stored=$(sed -n 's/^Password=\(.*\)\r$/\1/p' "$windir/control.ini")
[[ $stored =~ ^\$pbkdf2-sha256\$[1-9][0-9]*\$[0-9a-f]{32}\$[0-9a-f]{64}$ ]] ||
    { cat -A "$windir/control.ini"; fail "password: no salted record of today's form stored"; }
! grep -q zine "$windir/control.ini" || fail "password: stored in clear text"
"$linux_record" check zine "$stored" || fail "password: the Linux build refused whirl.scr's record $stored"

# The saver, with a record the Linux build made.
printf '[ScreenSaver]\r\nPassword=%s\r\n\r\n[ScreenSaver.Whirligram]\r\nPWProtected=1\r\n' \
    "$("$linux_record" make linux)" >"$windir/control.ini"

# The saver, its password prompt and the wrong-password notice all carry the
# product's name as their title.
titled() { xdotool search --name '^Whirligram$' 2>/dev/null | wc -l; }
# Waits up to 10 s until N such windows are open, then lets the newest take
# the keyboard. (The X focus may stay on the saver window: Wine hands the keys
# to the dialog all the same.)
wait_titled() {
    for _ in $(seq 200); do
        if [ "$(titled)" -eq "$1" ]; then
            sleep 0.3
            return 0
        fi
        sleep 0.05
    done
    return 1
}
xdotool mousemove 50 50
start_saver /s
wait_window Whirligram || fail "password: no saver window"
wait_focus Whirligram || fail "password: the saver window has no keyboard focus"
xdotool key a
wait_titled 2 || fail "password: no prompt on a key"
import -window root "$out/password-prompt.png"
xdotool type nope
xdotool key Return
wait_titled 3 || fail "password: no notice for a wrong password"
import -window root "$out/wrong-password.png"
xdotool key Return
for _ in $(seq 100); do [ "$(titled)" -eq 1 ] && break; sleep 0.05; done
[ "$(titled)" -eq 1 ] || fail "password: the prompt did not close after the notice"
sleep 0.3
running || fail "password: a wrong password ended the saver"
wait_focus Whirligram || fail "password: no focus back on the saver"
xdotool key b
wait_titled 2 || fail "password: no second prompt"
xdotool type linux
xdotool key Return
ended || fail "password: the right password did not end the saver"
echo "password: an earlier-form record changed to today's form, which Linux opens; with a Linux record" \
    "a wrong one refused, the right one ends the saver (${SECONDS}s)"

# --- 4. the preview ---------------------------------------------------------------------
timeout 40 wine "$tools/preview_host.exe" "$(winepath -w "$scr" 2>/dev/null)" 5000 \
    >"$out/preview.log" 2>&1 || fail "/p: $(tr -d '\r' <"$out/preview.log" | tail -2)"
echo "preview: $(tr -d '\r' <"$out/preview.log" | tr '\n' ' ')"
echo "PASS in ${SECONDS}s (screens in $out)"
