#!/usr/bin/env bash
# Both help programs in a real terminal: tmux at 80x25, keys by send-keys,
# screens by capture-pane. Exit 77 (skipped) when tmux is not installed.
#   e2e_tmux.sh BIN_DIR
set -u
bin=${1:?usage: e2e_tmux.sh BIN_DIR}
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
sock="zine-e2e-$$"
work=$(mktemp -d)
failures=0
cleanup() { tmux -L "$sock" kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# A session that lives through the whole run, so closing a case's session
# never takes the server down while the next one starts.
tmux -L "$sock" -f /dev/null new-session -d -s keep -x 80 -y 25 "sleep 600" || exit 1

cp "$bin"/whirlhlp "$bin"/lenshelp "$bin"/*.tll "$bin"/whirlhlp.txt "$bin"/lenshelp.txt "$work"/
have_lens=0
if [ -x "$bin/lens" ]; then cp "$bin/lens" "$work/"; have_lens=1; fi

session=0
screen() { tmux -L "$sock" capture-pane -t "e2e$session" -p 2>/dev/null; }
keys() { tmux -L "$sock" send-keys -t "e2e$session" "$@"; sleep 0.3; }
# Waits up to 10 s for a text on the screen.
wait_for() {
    for _ in $(seq 100); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    echo "FAIL [$case]: never saw: $1"
    screen | sed 's/^/  | /'
    failures=$((failures + 1))
    return 1
}
# Waits up to 10 s for a text to leave the screen.
wait_gone() {
    for _ in $(seq 100); do
        screen | grep -qF -- "$1" || return 0
        sleep 0.1
    done
    echo "FAIL [$case]: still there: $1"
    failures=$((failures + 1))
    return 1
}
# Starts a command in a fresh 80x25 session; the pane stays after it ends.
start() {
    case=$1
    shift
    [ $session -gt 0 ] && tmux -L "$sock" kill-session -t "e2e$session" 2>/dev/null
    session=$((session + 1))
    tmux -L "$sock" new-session -d -s "e2e$session" -x 80 -y 25 \
        "cd '$work' && env ZINE_LPT1='$work/lpt1.prn' $* ; echo \"EXIT=\$?\"; sleep 60"
}

# whirlhlp: the note, its help screen, the main text, printing, the end.
start whirlhlp ./whirlhlp
wait_for "A NOTE BEFORE YOU START"
wait_for "Space Continue"
keys F1
wait_for "Available Commands in Help Viewer:"
keys Enter
wait_gone "Available Commands in Help Viewer:"
keys Escape
wait_for "Whirligram Help"
wait_for "Space Done"
keys F5
wait_for "Get printer ready.  [ESC aborts.]"
keys Enter
wait_gone "Get printer ready."
wait_gone "Printing...  ESC aborts."
keys End
wait_for " - END OF TEXT - "
keys Escape
wait_for "EXIT=0"
grep -q "from Zinewerks" "$work/lpt1.prn" 2>/dev/null || { echo "FAIL [whirlhlp]: nothing printed"; failures=$((failures + 1)); }

# lenshelp from the menu shell: the word-processor text, then lens runs.
start "lenshelp /TOVU" ./lenshelp /TOVU
wait_for "RamLens"
keys Escape
wait_for "RAMLENS"
screen | grep -q "WPC" && { echo "FAIL [lenshelp]: the document header shows"; failures=$((failures + 1)); }
keys Escape
if [ $have_lens = 1 ]; then
    wait_for "RAM LENS"
    for _ in $(seq 12); do
        screen | grep -q "EXIT=" && break
        keys Space
    done
    wait_for "EXIT=0"
else
    echo "note: lens is not built; the launch is checked without it"
    wait_for "EXIT=0"
fi

# Started by the substitute menu shell: its record says monochrome and no sound.
if [ -x "$bin/zineshell" ]; then
    cp "$bin/zineshell" "$work/"
    start "zineshell lenshelp" ./zineshell --display 1 --no-sound ./lenshelp
    wait_for "F2 Sound    F5 Print  Space Continue"
    keys Escape
    wait_for "Space Done"
    keys Escape
    [ $have_lens = 1 ] && wait_for "RAM LENS"
fi

# /VER on standard output, /? as a panel that stays.
start "whirlhlp /VER" ./whirlhlp /VER
wait_for "Whirligram Help version 1.00  (Rev 1)"
wait_for "EXIT=0"
start "lenshelp /?" ./lenshelp "'/?'"
wait_for "RamLens version 1.00"
wait_for "/C, /E, or /V runs in color mode"
wait_for "EXIT=0"
row=$(screen | grep -n "EXIT=0" | cut -d: -f1)
[ "$row" = 23 ] || { echo "FAIL [lenshelp /?]: the prompt comes at row $row, not 23"; failures=$((failures + 1)); }

# A run-time error: a read error in whirlhlp's note file.
start "whirlhlp read error" ZINE_DOS_FAULT=read:154 ./whirlhlp
wait_for "Disk error: may be bad disk or problem with disk drive."
wait_for "encountered error # 154 in Whirligram Install Program,"
wait_for "Press any key to continue..."
keys x
wait_for "EXIT=255"

# The PC's characters come out in a locale that has no UTF-8.
start "C locale" LC_ALL=C LANG=C ./whirlhlp
wait_for "▐                      A NOTE BEFORE YOU START                      ▌"
keys Escape
keys Escape
wait_for "EXIT=0"

# A terminal smaller than 80x25 gets told so.
start "small terminal" ./whirlhlp
wait_for "A NOTE BEFORE YOU START"
tmux -L "$sock" resize-window -t "e2e$session" -x 60 -y 20
wait_for "80 columns and 25 rows."
wait_for "This one has 60 columns and 20 rows."
tmux -L "$sock" resize-window -t "e2e$session" -x 80 -y 25
wait_for "A NOTE BEFORE YOU START"
keys Escape
keys Escape
wait_for "EXIT=0"

if [ $failures -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "end-to-end in tmux: all passed"
