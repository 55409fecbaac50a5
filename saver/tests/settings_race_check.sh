#!/usr/bin/env bash
# Two settings dialogs saving control.ini at once, on a slow disk: one sets
# a password (Set Password, then OK), the other presses OK meanwhile, its
# start swept across the first one's run from round to round. Every round
# must end with the password record stored: a writer that read the file
# before the other's replacement must not write back what it read. The
# slow-disk shim (tests/support/slow_disk.cpp) sleeps around every fsync and
# rename, which widens the window between a writer's read and its
# replacement to what a slow disk gives.
#   settings_race_check.sh BUILD [ROUNDS]
set -uo pipefail
build=$1
rounds=${2:-100}
whirl=$build/bin/whirl
shim=$build/tests/libzine_slow_disk.so
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -x "$whirl" ] || fail "build whirl first"
[ -f "$shim" ] || fail "build zine_slow_disk first"
# A sanitizer build's run-time must come before any preloaded library.
asan=$(ldd "$whirl" 2>/dev/null | awk '/libasan/ {print $3}')
preload=${asan:+$asan:}$shim
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZINE_FRONTEND=headless
unset ZINE_WINDIR ZINE_SCRIPT ZINE_SCREEN DISPLAY XSCREENSAVER_WINDOW
printf 'wait 200\nkey Alt+P\nkey Alt+S\nwait 100\ntype secret\nkey Tab\ntype secret\nkey Enter\nwait 100\nkey Enter\n' >"$work/set.txt"
printf 'wait 200\nkey Enter\n' >"$work/ok.txt"
fresh() {
    mkdir -p "$1"
    printf '[ScreenSaver.Whirligram]\r\nModuleIndex=5\r\nSpeed=5\r\nPauseTime=4\r\n' >"$1/control.ini"
}
now_us() {
    local t
    t=$(date +%s%N)
    echo $((t / 1000))
}

# How long the password dialog's run takes here, to sweep the other's start across.
fresh "$work/alone"
start=$(now_us)
ZINE_WINDIR=$work/alone ZINE_SCRIPT=$work/set.txt LD_PRELOAD=$preload "$whirl" || fail "the password run failed alone"
span=$(($(now_us) - start))
grep -q '^Password=[$]pbkdf2' "$work/alone/control.ini" || fail "no record stored even alone"

lost=0 failed=0
for ((i = 0; i < rounds; i++)); do
    dir=$work/round$i
    fresh "$dir"
    ZINE_WINDIR=$dir ZINE_SCRIPT=$work/set.txt LD_PRELOAD=$preload "$whirl" &
    setter=$!
    delay=$((span * i / rounds))
    sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
    ZINE_WINDIR=$dir ZINE_SCRIPT=$work/ok.txt LD_PRELOAD=$preload "$whirl" || failed=$((failed + 1))
    wait "$setter" || failed=$((failed + 1))
    if ! grep -q '^Password=[$]pbkdf2' "$dir/control.ini"; then
        lost=$((lost + 1))
        echo "round $i (the OK $((delay / 1000)) ms after the start): the record is lost" >&2
    fi
    leftover=$(find "$dir" -mindepth 1 ! -name control.ini)
    [ -z "$leftover" ] || fail "round $i left $leftover"
done
echo "$lost of $rounds rounds lost the password record; $failed runs failed (a run takes $((span / 1000)) ms)"
[ "$lost" -eq 0 ] && [ "$failed" -eq 0 ]
