#!/usr/bin/env bash
# Checks every tracked C++ file against .clang-format without changing any
# (clang-format --dry-run -Werror): names the files that would change and
# fails when there is one. `make format` applies the formatting;
# `clang-format --dry-run FILE` shows what would change in one file.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed" >&2
  exit 2
fi
bad=()
while IFS= read -r -d '' f; do
  clang-format --dry-run -Werror "$f" 2>/dev/null || bad+=("$f")
done < <(git ls-files -z '*.cpp' '*.h')
if [ ${#bad[@]} -ne 0 ]; then
  echo "not formatted (${#bad[@]} files):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "format: clean"
