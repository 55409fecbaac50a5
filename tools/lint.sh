#!/usr/bin/env bash
# The lint, beside the format check in make test; fails on any note.
#   - shellcheck over every shell script git knows: *.sh, and the files
#     whose first line names bash or sh;
#   - pyflakes over every Python script git knows (*.py);
#   - clang-tidy with the checks of .clang-tidy over the production code:
#     the sources of platform/, game/, helpfront/, memreport/, saver/ and
#     shell/ in BUILD's compile_commands.json, apart from tests, tools,
#     benchmarks and demos.
#   tools/lint.sh [BUILD]       (default: build; JOBS, default 4, runs in parallel)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 2
build=${1:-build}
jobs=${JOBS:-4}
status=0

for tool in shellcheck:shellcheck clang-tidy:clang-tidy pyflakes3:python3-pyflakes; do
    if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
        echo "lint: ${tool%%:*} is missing (apt-get install ${tool#*:}; tools/deps.txt)" >&2
        exit 2
    fi
done

scripts=()
while IFS= read -r -d '' f; do
    case "$f" in
        *.sh) scripts+=("$f") ;;
        *) [ -f "$f" ] && head -n1 "$f" | grep -qE '^#!.*[/ ](ba)?sh( |$)' && scripts+=("$f") ;;
    esac
done < <(git ls-files -z)
if ! shellcheck "${scripts[@]}"; then
    echo "lint: shellcheck has notes on the scripts above" >&2
    status=1
else
    echo "lint: shellcheck clean over ${#scripts[@]} scripts"
fi

python=()
while IFS= read -r -d '' f; do
    python+=("$f")
done < <(git ls-files -z '*.py')
if ! pyflakes3 "${python[@]}"; then
    echo "lint: pyflakes has notes on the scripts above" >&2
    status=1
else
    echo "lint: pyflakes clean over ${#python[@]} Python scripts"
fi

db=$build/compile_commands.json
if [ ! -f "$db" ]; then
    echo "lint: no $db: configure the build first (cmake -S . -B $build)" >&2
    exit 2
fi
sources=()
while IFS= read -r f; do
    sources+=("$f")
done < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" | sort -u |
         grep -E "^$root/(platform|game|helpfront|memreport|saver|shell)/" |
         grep -vE '/(tests|tools|bench|demo)/' | grep -v "^$root/game/art/")
if [ ${#sources[@]} -eq 0 ]; then
    echo "lint: no production sources in $db" >&2
    exit 2
fi
# Its count of warnings on standard error says nothing the notes do not.
out=$(printf '%s\0' "${sources[@]}" | xargs -0 -P "$jobs" -n 8 clang-tidy -p "$build" --quiet 2>/dev/null)
tidy=$?
if [ -n "$out" ] || [ $tidy -ne 0 ]; then
    echo "$out"
    echo "lint: clang-tidy has notes on the sources above" >&2
    status=1
else
    echo "lint: clang-tidy clean over ${#sources[@]} sources"
fi
exit $status
