#!/usr/bin/env bash
# PNG dumps of the game's art and widget kit at 4x: both backdrops, every
# sprite of both sets, a panel with buttons in both kinds, and the small font
# at sizes 0, 4 and 5.
#   tools/kit-shots.sh [BUILD_DIR] [OUT_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/shots/kit}
mkdir -p "$out"
cmake --build "$build" --target kit_shots >/dev/null
"$build/tools/kit_shots" "$out" 4 \
  "Top Ten Hosers" "Enter GOD level (1-20)" "~Continue" "0123456789" \
  "F1 Help  F2 Sound  F4 Play  Esc Exit" "The quick brown fox jumps over"
