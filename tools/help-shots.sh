#!/usr/bin/env bash
# Screens of the help front-end as a terminal shows them: runs whirlhlp and
# lenshelp in tmux at 80x25 and writes each screen twice, as plain text and
# with its colours as ANSI escapes (view with `cat`).
#   tools/help-shots.sh [BUILD] [OUT]     (defaults: build, out/help)
set -eu
build=${1:-build}
out=${2:-out/help}
bin=$(cd "$build/bin" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
sock="help-shots-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null' EXIT
tmux -L "$sock" -f /dev/null new-session -d -s keep "sleep 300"
n=0
shot() {
    sleep 0.6
    tmux -L "$sock" capture-pane -t "s$n" -p > "$out/$1.txt"
    tmux -L "$sock" capture-pane -t "s$n" -p -e > "$out/$1.ansi"
}
run() {
    n=$((n + 1))
    tmux -L "$sock" new-session -d -s "s$n" -x 80 -y 25 "cd '$bin' && ZINE_LPT1=/dev/null $*; sleep 30"
}
key() { tmux -L "$sock" send-keys -t "s$n" "$@"; }

run ./whirlhlp
shot whirlhlp-note
key F1; shot whirlhlp-keys
key Enter; key Escape; shot whirlhlp-main
key F5; shot whirlhlp-print-ready
key Escape; key End; shot whirlhlp-end
run ./lenshelp /M
key Escape; shot lenshelp-main-mono
run ./lenshelp "'/?'"
shot lenshelp-usage
run ZINE_DOS_FAULT=read:154 ./whirlhlp
shot whirlhlp-error-report
echo "screens in $out"
