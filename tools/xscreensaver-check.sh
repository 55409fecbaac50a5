#!/usr/bin/env bash
# Runs whirl in the real xscreensaver under Xvfb, as an ordinary user, and
# takes pictures: the blanked screen with whirl drawing, the settings program
# listing Whirligram with its preview, and its settings dialog made from
# whirl.xml. Needs root (a private mount namespace lays whirl.xml into
# xscreensaver's config folder for this run only; the user is nobody, since
# xscreensaver starts no display mode as root), xscreensaver, Xvfb, xdotool
# and ImageMagick.
#   tools/xscreensaver-check.sh PREFIX OUT
# PREFIX is an installed tree (cmake --install build --prefix PREFIX).
set -euo pipefail
if [ -z "${XSS_CHECK_INNER:-}" ]; then
    prefix=$(realpath "$1")
    out=$(realpath -m "$2")
    mkdir -p "$out"
    work=$(mktemp -d)
    chmod 755 "$work"
    XSS_CHECK_INNER=1 PREFIX=$prefix OUT=$out WORK=$work \
        unshare --mount --propagation private "$0"
    rm -rf "$work"
    exit
fi
# PREFIX, OUT and WORK come from the outer run.
# shellcheck disable=SC2153
config=$WORK/config home=$WORK/home
mkdir -p "$config" "$home"
cp /usr/share/xscreensaver/config/*.xml "$config/"
# shellcheck disable=SC2153
cp "$PREFIX/share/xscreensaver/config/whirl.xml" "$config/"
mount --bind "$config" /usr/share/xscreensaver/config
# The one line a user adds to the programs list of ~/.xscreensaver.
cat >"$home/.xscreensaver" <<'EOF'
mode:		one
selected:	0
splash:		False
fade:		False
unfade:		False
programs:							      \
  "Whirligram"  whirl --root					    \n
EOF
chown -R nobody:nogroup "$home"

exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
DISPLAY=:$(head -1 "$WORK/display")
export DISPLAY
as_user() {
    setpriv --reuid=65534 --regid=65534 --clear-groups env -i HOME="$home" DISPLAY="$DISPLAY" \
        PATH="$PREFIX/bin:/usr/bin:/bin" "$@"
}
as_user xscreensaver -no-splash -verbose >"$OUT/xscreensaver.log" 2>&1 &
daemon=$!
sleep 3
as_user xscreensaver-command -activate >>"$OUT/xscreensaver.log" 2>&1
sleep 4
running() { pgrep -d, -x whirl | xargs -r ps -o user=,args= -p; }
running >"$OUT/running.txt" || true
import -window root "$OUT/blanked.png"
as_user xscreensaver-command -deactivate >>"$OUT/xscreensaver.log" 2>&1
sleep 2
running >"$OUT/running-after.txt" || true

as_user xscreensaver-settings >"$OUT/settings.log" 2>&1 &
settings=$!
sleep 5
import -window root "$OUT/settings.png"
# The Settings... button; with no window manager the dialog opens off the
# screen, so it is moved into view.
xdotool mousemove 983 630 sleep 0.5 mousedown 1 sleep 0.2 mouseup 1
sleep 2
for w in $(xdotool search --name "Whirligram Settings"); do
    x=$(xwininfo -id "$w" | awk '/Absolute upper-left X/{print $4}')
    [ "$x" -ge 1280 ] && xdotool windowmove "$w" 700 150
done
sleep 1
import -window root "$OUT/settings-dialog.png"
kill "$settings" "$daemon" 2>/dev/null || true
sleep 1
kill "$xvfb"
echo "whirl while blanked: $(cat "$OUT/running.txt")"
echo "whirl after unblanking: $(cat "$OUT/running-after.txt")"
echo "pictures in $OUT"
