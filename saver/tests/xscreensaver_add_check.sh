#!/usr/bin/env bash
# whirl --xscreensaver-add as a user runs it, on a copy of the system's
# defaults: it makes ~/.xscreensaver with Whirligram first in the programs
# list, a second run changes nothing, and a file of the user's own keeps all
# its other lines. Then the screen saver itself reads the file under Xvfb:
# asked for the first program of its list, it runs whirl.
#   xscreensaver_add_check.sh BUILD
# Exit status 77 (skipped) when xscreensaver or Xvfb is not installed.
set -uo pipefail
build=$1
whirl=$build/bin/whirl
defaults=/etc/X11/app-defaults/XScreenSaver
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in xscreensaver xscreensaver-command Xvfb; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "$tool is not installed: the list not checked"
        exit 77
    }
done
[ -f "$defaults" ] || {
    echo "no $defaults: the list not checked"
    exit 77
}
[ -x "$whirl" ] || fail "build whirl first"
work=$(mktemp -d)
chmod 755 "$work"
xvfb_pid='' daemon_pid=''
cleanup() {
    for pid in $daemon_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
home=$work/home
mkdir -p "$home" "$work/app-defaults"
cp "$defaults" "$work/app-defaults/XScreenSaver"
add() { HOME=$home XAPPLRESDIR=$work/app-defaults "$whirl" --xscreensaver-add; }

said=$(add) || fail "the first run ended with $?: $said"
grep -q '^whirl: made .*/\.xscreensaver from' <<<"$said" || fail "the first run said: $said"
grep -q '"Whirligram"  whirl --root' "$home/.xscreensaver" || fail "no entry in the new file"
cp "$home/.xscreensaver" "$work/first"
said=$(add) || fail "the second run ended with $?: $said"
grep -q 'already; nothing changed' <<<"$said" || fail "the second run said: $said"
cmp -s "$work/first" "$home/.xscreensaver" || fail "the second run changed the file"
[ "$(grep -c 'whirl --root' "$home/.xscreensaver")" -eq 1 ] || fail "the entry is there more than once"
echo "made, then left alone: $said"

# A file of the user's own: one line more, nothing else changed.
mkdir -p "$work/own-home"
printf 'mode:\t\tone\nselected:\t0\nsplash:\t\tFalse\nprograms:\t\\\n  qix --root\t\\n\\\n  maze --root\t\\n\n' >"$work/own"
cp "$work/own" "$work/own-home/.xscreensaver"
said=$(HOME=$work/own-home "$whirl" --xscreensaver-add) || fail "the run on the user's file ended with $?: $said"
grep -q '^whirl: added Whirligram' <<<"$said" || fail "the run on the user's file said: $said"
diff "$work/own" "$work/own-home/.xscreensaver" | grep '^[<>]' >"$work/changed"
want=$(printf '>   "Whirligram"  whirl --root\t\t\t\t\t    %s' "\\n\\")
[ "$(cat "$work/changed")" = "$want" ] ||
    fail "the user's file changed more than one line: $(cat "$work/changed")"
echo "the user's file: one line added"

# The screen saver reads the file made from its defaults: program 1 is whirl. It starts no program
# as root, so as root it runs as nobody.
as_user() { "$@"; }
if [ "$(id -u)" -eq 0 ]; then
    chmod -R a+rwX "$home"
    as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
fi
# shellcheck source=tests/support/xvfb.sh
. "$(dirname "$0")/../../tests/support/xvfb.sh"
start_xvfb "$work" "$work/xvfb.log" -screen 0 640x480x24 || fail "Xvfb did not start"
bin=$work/bin
mkdir -p "$bin" && ln -s "$(realpath "$whirl")" "$bin/whirl"
chmod -R a+rX "$bin"
export HOME=$home PATH=$bin:$PATH
unset ZINE_FRONTEND ZINE_SCRIPT XSCREENSAVER_WINDOW
as_user xscreensaver -no-splash -verbose >"$work/daemon.log" 2>&1 &
daemon_pid=$!
# On a busy machine the screen saver can take some seconds to answer.
up=
for _ in $(seq 300); do
    if as_user xscreensaver-command -version >/dev/null 2>&1; then
        up=1
        break
    fi
    sleep 0.1
done
[ -n "$up" ] || fail "the screen saver did not come up in 30 s: $(tail -20 "$work/daemon.log")"
as_user xscreensaver-command -select 1 >>"$work/daemon.log" 2>&1 || fail "xscreensaver-command -select 1: $(cat "$work/daemon.log")"
running=
for _ in $(seq 50); do
    running=$(pgrep -a -x whirl | grep -m1 ' whirl --root')
    [ -n "$running" ] && break
    sleep 0.1
done
[ -n "$running" ] || fail "the screen saver ran no whirl as its first program: $(tail -20 "$work/daemon.log")"
grep -i 'whirl' "$work/daemon.log" | grep -iv 'launching\|running' | grep -i 'unknown\|error\|unrecognized' &&
    fail "the screen saver found fault with the file: $(cat "$work/daemon.log")"
echo "the screen saver's first program: $running"
