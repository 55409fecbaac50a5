#!/usr/bin/env bash
# Screen dumps of PYROCATACLYSM for looking at: the title with and without
# a mouse in both display kinds, a level in play, every game-flow box, the
# pause state and the sound mark on and off. Runs the game headless from
# small scripts; the PNGs land in OUT (default /tmp/pyrocat-shots), 4x.
#   tools/game-shots.sh [BUILD_DIR] [OUT]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-/tmp/pyrocat-shots}
mkdir -p "$out"
bin=$build/bin/pyrocat
[ -x "$bin" ] || { echo "no $bin: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$bin" "$build"/bin/PYROCAT.* "$work"/ 2>/dev/null || true

# run NAME SWITCHES: plays $work/NAME.txt with the switches.
run() {
    local name=$1
    shift
    (cd "$work" && ZINE_FRONTEND=headless ZINE_SCRIPT="$work/$name.txt" ZINE_SHOT_ZOOM=4 ./pyrocat "$@") ||
        [ $? -eq 1 ] || echo "run $name $*: unexpected end" >&2
}

# The title, then quit.
for kind in E C; do
    for mouse in mouse nomouse; do
        cat >"$work/title-$kind-$mouse.txt" <<EOS
wait 300
shot $out/title-$kind-$mouse.png
key Enter
wait 300
key Esc
wait 300
key y
wait 1000
EOS
        if [ $mouse = nomouse ]; then run "title-$kind-$mouse" /$kind /NOMOUSE; else run "title-$kind-$mouse" /$kind; fi
    done
done

# A level and every box, in both kinds, with and without a mouse.
for kind in E C; do
    for mouse in mouse nomouse; do
        s=$kind-$mouse
        cat >"$work/boxes-$s.txt" <<EOS
wait 300
key Enter
wait 300
shot $out/idle-$s.png
key F2
wait 100
shot $out/sound-off-$s.png
key F2
wait 100
key F4
wait 300
shot $out/start-box-$s.png
key Enter
wait 3000
key Left
key Left
wait 2000
shot $out/play-$s.png
key p
wait 500
shot $out/pause-$s.png
key r
wait 200
key F4
wait 300
shot $out/restart-box-$s.png
key n
wait 200
key F10
key 1
key 2
wait 300
shot $out/god-box-$s.png
key Esc
wait 200
key Esc
wait 300
shot $out/quit-box-$s.png
key n
wait 200
EOS
        printf 'key Esc\nwait 300\nkey y\nwait 1000\n' >>"$work/boxes-$s.txt"
        if [ $mouse = nomouse ]; then run "boxes-$s" /$kind /NOMOUSE; else run "boxes-$s" /$kind; fi
    done
done

# A lost game: the same drops as the lost-game scenario test.
for kind in E C; do
    for mouse in mouse nomouse; do
        s=$kind-$mouse
        sed -e "s|^shot toasted.png|shot $out/toasted-box-$s.png|" \
            -e "s|^shot try-again.png|shot $out/try-again-box-$s.png|" \
            "$root/game/core/tests/scenarios/lost_try_again_no.txt" >"$work/lost-$s.txt"
        if [ $mouse = nomouse ]; then run "lost-$s" /$kind /NOMOUSE; else run "lost-$s" /$kind; fi
    done
done

# What a script cannot reach: the box of a level won, and the notice a run
# from the menu shell ends on. The in-process scenario tests dump them.
ZINE_SHOT_DIR=$out "$build/tests/core_scenario_tests" \
    --gtest_filter='CoreScenario.LevelWonThenTheNextLevel:CoreScenario.FromTheShellTheRunEndsOnTheNotice' >/dev/null
echo "shots in $out"
