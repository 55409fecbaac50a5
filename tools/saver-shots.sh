#!/usr/bin/env bash
# Screenshots of the Whirligram saver in its real window under Xvfb: the
# running saver, the settings dialog, the About box with and without its
# revision text, and the password dialogs. Needs xvfb-run, xdotool and
# ImageMagick's import.
#   tools/saver-shots.sh [OUTDIR]      (default: shots/saver)
# WHIRL names the program (default: build/bin/whirl).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$here/shots/saver}" && cd "${1:-$here/shots/saver}" && pwd)
whirl=$(realpath "${WHIRL:-$here/build/bin/whirl}")
windir=$(mktemp -d)
trap 'rm -rf "$windir"' EXIT

if [ "${SAVER_SHOTS_INNER:-}" != 1 ]; then
  SAVER_SHOTS_INNER=1 WHIRL="$whirl" exec xvfb-run -a -s "-screen 0 800x600x24" "$0" "$out"
fi

export ZINE_WINDIR=$windir ZINE_FRONTEND=window
shot() { sleep "${2:-0.4}"; import -window root "$out/$1.png"; echo "wrote $out/$1.png"; }
keys() { xdotool key --delay 60 "$@"; }
finish() {  # waits for whirl to end by itself, else stops it and fails
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || { wait "$1" || true; return 0; }; sleep 0.1; done
  kill "$1"; echo "whirl did not end: $2" >&2; exit 1
}
ini() { printf '[ScreenSaver.Whirligram]\r\n%s' "$1" > "$windir/control.ini"; }
xdotool mousemove 400 300

# The running saver: curves of both kinds, solid and rainbow groups come by turns.
ini $'ModuleIndex=5\r\nSpeed=5\r\nPauseTime=2\r\n'
"$whirl" /s & pid=$!
shot saver-both-1 3
shot saver-both-2 4
shot saver-both-3 4
shot saver-both-4 4
keys a
finish $pid "a key should end the saver"
ini $'ModuleIndex=2\r\nSpeed=5\r\nPauseTime=1\r\n'
"$whirl" /s & pid=$!
shot saver-inside 6
xdotool mousemove 404 300
finish $pid "4 pixels of movement should end the saver"

# The settings dialog, the About box, the revision text.
"$whirl" & pid=$!
shot dialog 1.5
keys alt+a
shot about
keys alt+v
shot about-revision
keys Escape alt+p alt+s
shot change-password
xdotool type --delay 60 secret
keys Tab
xdotool type --delay 60 other
keys Return
shot change-password-mismatch
keys Return
xdotool type --delay 60 secret
keys Tab
xdotool type --delay 60 secret
keys Return
shot dialog-password-on
keys Return
finish $pid "OK should close the dialog"

# The password prompt of the running saver and its wrong-password notice.
"$whirl" /s & pid=$!
sleep 2
keys a
shot password-prompt
xdotool type --delay 60 wrong
keys Return
shot password-wrong
keys Return
sleep 1
keys b
sleep 0.5
xdotool type --delay 60 secret
keys Return
finish $pid "the right password should end the saver"
echo "control.ini afterwards:"
cat "$windir/control.ini"
