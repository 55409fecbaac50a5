#!/usr/bin/env bash
# Makes docs/settings.md from the settings table in platform/pc/settings.cpp.
#   tools/settings-doc.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target settings_doc >/dev/null
tmp=$(mktemp "$root/docs/.settings.md.XXXXXX")
trap 'rm -f "$tmp"' EXIT
"$build/tools/settings_doc" >"$tmp"
mv "$tmp" "$root/docs/settings.md"
trap - EXIT
