#!/usr/bin/env bash
# Looks at the graphics library and the game window:
#  - PNG sheets of the small font at sizes 0, 4 and 5 (EGA and CGA, 4x),
#  - a screenshot of the real SDL window (the test card) under xvfb-run,
#  - the window's idle CPU: the test card sits in a key and mouse poll loop
#    for 10 seconds and its CPU time is read from /proc.
#   tools/graph-shots.sh [BUILD_DIR] [OUT_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/out/graph}
mkdir -p "$out"
cmake --build "$build" --target graph_shots window_demo >/dev/null
"$build/tools/graph_shots" "$out" 4

if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
  echo "graph-shots: xvfb-run, xdotool and import (imagemagick) are needed for the window" >&2
  exit 0
fi
inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
#!/usr/bin/env bash
set -u
demo=$1 out=$2
"$demo" &
pid=$!
for _ in $(seq 50); do
  wid=$(xdotool search --name PYROCATACLYSM 2>/dev/null | head -1) && [ -n "$wid" ] && break
  sleep 0.1
done
sleep 1
xdotool mousemove 480 300 key F5
sleep 0.5
import -window root "$out/window.png"
hz=$(getconf CLK_TCK)
t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 10
t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
awk -v t="$((t1 - t0))" -v hz="$hz" 'BEGIN { printf "window idle CPU: %.1f%% of one core over 10 s\n", 100 * t / hz / 10 }'
xdotool key Escape
wait "$pid"
INNER
chmod +x "$inner"
xvfb-run -a -s "-screen 0 1024x768x24" "$inner" "$build/tools/window_demo" "$out"
echo "$out/window.png"
