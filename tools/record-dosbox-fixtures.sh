#!/usr/bin/env bash
# Records machine images of DOSBox's own DOS with LENSCAP.COM, together with
# what DOSBox's MEM prints in the same session, as the fixtures of lens's
# tests (memreport/tests/fixtures/). DOSBox runs without a window or sound,
# with HOME in a scratch folder, and under a timeout, since it ignores
# SIGTERM when it is stuck.
#
#   tools/record-dosbox-fixtures.sh [BUILD_DIR]   (default: build)
# LENS_FIXTURE_DIR=DIR writes them there instead (the suite checks a fresh
# recording that way).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
lenscap=$build/bin/LENSCAP.COM
out=${LENS_FIXTURE_DIR:-$root/memreport/tests/fixtures}
if [ ! -f "$lenscap" ]; then
    echo "no $lenscap: build first (cmake --build $build --target lenscap)" >&2
    exit 1
fi
command -v dosbox >/dev/null || { echo "dosbox is not installed" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$out"

# record NAME XMS EMS UMB: one DOSBox session with those [dos] settings.
record() {
    local name=$1 xms=$2 ems=$3 umb=$4
    local drive=$scratch/$name
    mkdir -p "$drive"
    cp "$lenscap" "$drive/LENSCAP.COM"
    cat >"$scratch/$name.conf" <<EOF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cycles=fixed 20000
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
[dos]
xms=$xms
ems=$ems
umb=$umb
[autoexec]
mount c "$drive"
c:
LENSCAP CAPTURE.IMG
MEM > MEM.TXT
exit
EOF
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=$scratch \
        timeout -k 5 60 dosbox -conf "$scratch/$name.conf" >"$scratch/$name.log" 2>&1 || true
    if [ ! -s "$drive/CAPTURE.IMG" ]; then
        echo "$name: DOSBox wrote no image; its log:" >&2
        cat "$scratch/$name.log" >&2
        exit 1
    fi
    cp "$drive/CAPTURE.IMG" "$out/dosbox-$name.img"
    tr -d '\r' <"$drive/MEM.TXT" >"$out/dosbox-$name.mem"
    echo "recorded $out/dosbox-$name.img ($(stat -c %s "$out/dosbox-$name.img") bytes)"
}

record ems-umb true true true
record plain false false false
