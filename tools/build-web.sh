#!/usr/bin/env bash
# Builds the web edition into OUT/site (default build-web/site) with
# Debian's emscripten, taking the host tools (art converter, document
# maker, dialog face) from the native build HOST (default build).
#   tools/build-web.sh [HOST [OUT]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=${1:-$root/build}
out=${2:-$root/build-web}
jobs=${JOBS:-4}
if ! command -v emcmake >/dev/null 2>&1; then
  echo "build-web: emscripten is missing (apt-get install emscripten)" >&2
  exit 1
fi
# Debian's emscripten finds its own node modules only here; the node on PATH
# may be another one.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [ ! -f "$host/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINE_BENCH=OFF >/dev/null
fi
cmake --build "$host" -j"$jobs" --target zine_artc wp5doc dialog_face make_icons
emcmake cmake -S "$root/site" -B "$out" -DZINE_HOST_BUILD="$host" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" -j"$jobs"
echo "build-web: the site is in $out/site (serve it with: cd $out/site && python3 -m http.server)"
