#!/usr/bin/env bash
# Runs each program beside a peer that does the same job, on one private X
# server (Xvfb 1280x1024, with an X resource database as a desktop has), and
# prints a table of their figures with the goal each row is held to:
#   CPU   from /proc/PID/stat (user + system ticks) over SECONDS, after the
#         program has settled;
#   RSS   and threads from /proc/PID/status;
#   time  to the first frame (a new window showing something other than
#         black, tools/bench/first_frame.cpp) and of short runs, wall clock.
# Each figure is the median of RUNS paired runs (program and peers in turn).
# A benchmark, not a test: it asserts nothing and ends 0 when it has run.
#
#   tools/bench-compare.sh [-r RUNS] [-s SECONDS] [-b BEFORE_BIN] [--suite]
#                          [-w SITE [-W BEFORE_SITE] [--web-only]] [BUILD_DIR]
#
# BUILD_DIR (default build) holds the programs in bin/ (whirl.scr there too,
# made by the Wine check: ctest -R whirl_scr_wine). BEFORE_BIN is a copy of
# an older build's bin/ folder: its figures go into a "before" column. With
# --suite the plain CTest run and the Wine check alone are timed as well.
# With -w the web edition's site (build-web/site) runs in a Chromium window
# on the same X server, the game in play and the saver: the tab's renderer
# and Chromium's GPU process are counted (tools/bench/web_tab.py), beside the
# native game and saver of the same run, and a bare page changing a canvas
# of the saver's size at the saver's pace (the browser's own floor for that
# row); -W gives an older site's figures as "before"; --web-only measures
# just those rows and their native peers.
# Peers: DOSBox, ltris, xspirograph and epicycle (xscreensaver-data), less;
# installed with apt-get when missing and run as root.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
runs=3
secs=20
before=
suite=0
web=
web_before=
web_only=0
build=$root/build
while [ $# -gt 0 ]; do
    case $1 in
        -r) runs=$2; shift 2 ;;
        -s) secs=$2; shift 2 ;;
        -b) before=$(cd "$2" && pwd); shift 2 ;;
        --suite) suite=1; shift ;;
        -w) web=$(cd "$2" && pwd); shift 2 ;;
        -W) web_before=$(cd "$2" && pwd); shift 2 ;;
        --web-only) web_only=1; shift ;;
        -h | --help) sed -n '2,28p' "$0"; exit 0 ;;
        *) build=$(cd "$1" && pwd); shift ;;
    esac
done
after=$build/bin
[ -x "$after/pyrocat" ] || { echo "no $after/pyrocat: build first" >&2; exit 2; }
hacks=/usr/libexec/xscreensaver

# --- the peers and tools ------------------------------------------------------
missing=()
if [ "$web_only" = 0 ]; then  # the web rows' peers are the native programs alone
    command -v dosbox >/dev/null || missing+=(dosbox)
    [ -x /usr/games/ltris ] || missing+=(ltris)
    [ -x $hacks/xspirograph ] || missing+=(xscreensaver-data)
    command -v less >/dev/null || missing+=(less)
fi
for t in Xvfb:xvfb xdotool:xdotool tmux:tmux xrdb:x11-xserver-utils c++:g++; do
    command -v "${t%%:*}" >/dev/null || missing+=("${t#*:}")
done
[ -f /usr/include/X11/Xlib.h ] || missing+=(libx11-dev)
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" = 0 ]; then
        echo "installing ${missing[*]}" >&2
        DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" >/dev/null ||
            { echo "apt-get could not install ${missing[*]}" >&2; exit 2; }
    else
        echo "install first: ${missing[*]}" >&2
        exit 2
    fi
fi

work=$(mktemp -d)
xvfb_pid=
started=()  # every program this script started and has not ended yet
cleanup() {
    for p in "${started[@]}"; do kill "$p" 2>/dev/null; done
    [ -n "${WINEPREFIX:-}" ] && timeout 10 wineserver -k >/dev/null 2>&1
    tmux -L "bench$$" kill-server 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
c++ -O2 -std=c++20 "$root/tools/bench/first_frame.cpp" -o "$work/first_frame" -lX11 ||
    { echo "cannot build first_frame" >&2; exit 2; }

# shellcheck source=tests/support/xvfb.sh
. "$root/tests/support/xvfb.sh"
start_xvfb "$work" "$work/xvfb.log" -screen 0 1280x1024x24 || { echo "Xvfb did not start" >&2; exit 2; }
# shellcheck source=tests/wine/wine_prefix.sh
. "$root/tests/wine/wine_prefix.sh"
load_x_resources
# The peers' settings land in a fresh home for each run, not in the user's
# (what one leaves there can keep another from starting).
home() { mktemp -d -p "$work" home.XXXXXX; }
export HOME=$work/home
mkdir -p "$HOME"
unset SDL_RENDER_DRIVER SDL_VIDEODRIVER ZINE_FRONTEND

# --- measuring -------------------------------------------------------------------
hz=$(getconf CLK_TCK)
# user + system ticks of a process (the fields after the command's name).
ticks() {
    if [ -z "$1" ] || [ ! -r "/proc/$1/stat" ]; then
        echo 0
        return
    fi
    sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}
# cpu PID...: percent of one core the processes used together over $secs.
cpu() {
    local a=0 b=0 p
    for p in "$@"; do a=$((a + $(ticks "$p"))); done
    sleep "$secs"
    for p in "$@"; do b=$((b + $(ticks "$p"))); done
    awk -v t=$((b - a)) -v hz="$hz" -v s="$secs" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}
# Nothing when the process has gone (the figure is left out).
rss() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null; }
threads() { awk '/^Threads/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; else print "-" }'; }
# Figures by name, a space-separated list each.
declare -A fig
add() { fig[$1]="${fig[$1]:-} $2"; }
med() { echo "${fig[$1]:-}" | median; }
# span NAME: the lowest and highest of its figures, as "lo-hi" ("-" without).
span() { echo "${fig[$1]:-}" | tr ' ' '\n' | awk 'NF { if (n++ == 0 || $1 < lo) lo = $1; if (n == 1 || $1 > hi) hi = $1 } END { if (n) print lo "-" hi; else print "-" }'; }
# start NAME COMMAND...: runs a program in the background; its PID in $pid.
start() {
    shift
    "$@" >/dev/null 2>&1 &
    pid=$!
    started+=("$pid")
}
stop() {
    kill "$1" 2>/dev/null
    for _ in $(seq 20); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    local keep=() p
    for p in "${started[@]}"; do [ "$p" != "$1" ] && keep+=("$p"); done
    started=("${keep[@]}")
}
# The window with exactly this title, waited for up to 10 s; focused.
focus_window() {
    local w=
    for _ in $(seq 100); do
        w=$(xdotool search --name "^$1\$" 2>/dev/null | head -1)
        [ -n "$w" ] && break
        sleep 0.1
    done
    [ -n "$w" ] && xdotool windowfocus --sync "$w" 2>/dev/null
}
# wall_ms COMMAND...: the median of 15 runs' wall time, in ms.
wall_ms() {
    local t0 t1 all=
    for _ in $(seq 15); do
        t0=$EPOCHREALTIME
        "$@" >/dev/null 2>&1 </dev/null
        t1=$EPOCHREALTIME
        all="$all $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", (b - a) * 1000 }')"
    done
    echo "$all" | median
}

# A program folder of its own for each build (the game writes beside itself).
copy_bin() {
    mkdir -p "$work/$1"
    cp -a "$2"/. "$work/$1/"
}
copy_bin after "$after"
[ -n "$before" ] && copy_bin before "$before"
builds=(after)
[ -n "$before" ] && builds+=(before)

# pyrocat_run KEY DIR [ENV...]: idle menu CPU, CPU in play, RSS and threads.
pyrocat_run() {
    local key=$1 dir=$2
    shift 2
    (cd "$dir" && exec env "$@" ./pyrocat) >/dev/null 2>&1 &
    pid=$!
    started+=("$pid")
    focus_window PYROCATACLYSM
    sleep 1
    xdotool key Return  # the title, then the idle menu
    sleep 2
    add "$key.idle" "$(cpu "$pid")"
    xdotool key F4
    sleep 1
    xdotool key Return  # level 1
    sleep 2
    add "$key.play" "$(cpu "$pid")"
    add "$key.rss" "$(rss "$pid")"
    add "$key.threads" "$(threads "$pid")"
    stop "$pid"
}
# peer_idle KEY COMMAND...: CPU, RSS and threads of a peer left at its prompt or menu.
peer_idle() {
    local key=$1
    shift
    start "$key" "$@"
    sleep 4
    add "$key.idle" "$(cpu "$pid")"
    add "$key.rss" "$(rss "$pid")"
    add "$key.threads" "$(threads "$pid")"
    stop "$pid"
}
frame() {
    local t
    t=$("$work/first_frame" 20 "${@:2}" 2>/dev/null)
    [ "$t" != timeout ] && add "$1.frame" "$t"
}

saver_ini() {
    mkdir -p "$1"
    printf '[ScreenSaver.Whirligram]\r\nModuleIndex=5\r\nSpeed=5\r\nPauseTime=4\r\n' >"$1/control.ini"
}
# whirl_run KEY DIR: "/s" at Speed 5, Both.
whirl_run() {
    saver_ini "$work/windir-$1"
    (cd "$2" && ZINE_WINDIR="$work/windir-$1" exec ./whirl /s) >/dev/null 2>&1 &
    pid=$!
    started+=("$pid")
    sleep 3
    add "$1.cpu" "$(cpu "$pid")"
    add "$1.rss" "$(rss "$pid")"
    stop "$pid"
}
hack_run() {
    start "$1" "$hacks/$1" -root
    sleep 3
    add "$1.cpu" "$(cpu "$pid")"
    add "$1.rss" "$(rss "$pid")"
    stop "$pid"
}
wine_ready=
wine_run() {
    local key=$1 scr=$2
    [ -f "$scr" ] || return 0
    if [ -z "$wine_ready" ]; then
        command -v wine >/dev/null || return 0
        wine_prefix "$build" >"$work/prefix.log" 2>&1 || { cat "$work/prefix.log" >&2; return 0; }
        wine_ready=1
    fi
    saver_ini "$WINEPREFIX/drive_c/windows"
    cp "$scr" "$work/$key.scr"
    wine "$work/$key.scr" /s >/dev/null 2>&1 &
    pid=$!
    started+=("$pid")
    sleep 4
    local server
    server=$(for p in $(pgrep -x 'wineserver(64)?'); do
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$p"
    done | head -1)
    # The saver and the Wine server over the same seconds.
    local a b s0 s1
    a=$(ticks "$pid") s0=$(ticks "$server")
    sleep "$secs"
    b=$(ticks "$pid") s1=$(ticks "$server")
    add "$key.cpu" "$(awk -v t=$((b - a)) -v hz="$hz" -v s="$secs" 'BEGIN { printf "%.2f", 100 * t / hz / s }')"
    add "$key.server" "$(awk -v t=$((s1 - s0)) -v hz="$hz" -v s="$secs" 'BEGIN { printf "%.2f", 100 * t / hz / s }')"
    stop "$pid"
}
# viewer_rss KEY COMMAND: the RSS of a text viewer showing its first page in tmux.
viewer_rss() {
    tmux -L "bench$$" new-session -d -x 80 -y 25 "exec $2"
    sleep 2
    local p
    p=$(tmux -L "bench$$" list-panes -F '#{pane_pid}' 2>/dev/null | head -1)
    [ -n "$p" ] && add "$1.rss" "$(rss "$p")"
    tmux -L "bench$$" kill-server 2>/dev/null
    sleep 0.3
}

# web_run KEY SITE play|saver|floor: the tab's renderer and GPU CPU, and both together.
web_run() {
    local out r g
    out=$(/usr/bin/python3 "$root/tools/bench/web_tab.py" "$2" "$3" "$secs" 2>"$work/web.log" | tail -1)
    r=$(echo "$out" | awk '$1 == "renderer" { print $2 }')
    g=$(echo "$out" | awk '$3 == "gpu" { print $4 }')
    if [ -z "$r" ] || [ -z "$g" ]; then
        echo "the web edition's $3 could not be measured: $(tail -3 "$work/web.log" | tr '\n' ' ')" >&2
        return 0
    fi
    add "$1.renderer" "$r"
    add "$1.gpu" "$g"
    add "$1.tab" "$(awk -v a="$r" -v b="$g" 'BEGIN { printf "%.2f", a + b }')"
}
web_runs() {
    [ -n "$web" ] || return 0
    for w in play saver; do
        web_run "web-$w-after" "$web" "$w"
        [ -n "$web_before" ] && web_run "web-$w-before" "$web_before" "$w"
    done
    web_run web-floor-after "$web" floor
}

for run in $(seq "$runs"); do
    echo "run $run of $runs" >&2
    if [ "$web_only" = 1 ]; then
        pyrocat_run pyrocat-after "$work/after"
        whirl_run whirl-after "$work/after"
        web_runs
        continue
    fi
    web_runs
    for b in "${builds[@]}"; do
        pyrocat_run "pyrocat-$b" "$work/$b"
        pyrocat_run "pyrocat-sw-$b" "$work/$b" SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
    done
    peer_idle dosbox env HOME="$(home)" dosbox
    peer_idle ltris env HOME="$(home)" /usr/games/ltris
    for b in "${builds[@]}"; do
        frame "pyrocat-$b" bash -c "cd '$work/$b' && exec ./pyrocat"
        frame "pyrocat-sw-$b" bash -c "cd '$work/$b' && SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 exec ./pyrocat"
    done
    frame ltris env HOME="$(home)" /usr/games/ltris

    for b in "${builds[@]}"; do whirl_run "whirl-$b" "$work/$b"; done
    hack_run xspirograph
    hack_run epicycle
    for b in "${builds[@]}"; do wine_run "scr-$b" "$work/$b/whirl.scr"; done

    for b in "${builds[@]}"; do
        for p in lenshelp whirlhlp; do add "$p-$b.ver" "$(cd "$work/$b" && wall_ms "./$p" /VER)"; done
        add "lens-$b.run" "$(cd "$work/$b" && wall_ms ./lens /NOPAUSE)"
        viewer_rss "lenshelp-$b" "'$work/$b/lenshelp'"
    done
    add less.ver "$(wall_ms less --version)"
    viewer_rss less "less '$work/after/lenshelp.txt'"
    # DOSBox running its MEM: the whole run, start to exit.
    # A run that failed, or ended before its window could have shown MEM's
    # report, is left out and said on standard error.
    t0=$EPOCHREALTIME
    HOME=$(home) dosbox -c mem -c exit >"$work/dosbox-mem.log" 2>&1
    code=$?
    ms=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
    if [ "$code" -eq 0 ] && [ "$ms" -ge 100 ]; then
        add dosbox.mem "$ms"
    else
        echo "DOSBox running MEM: left out (status $code after $ms ms): $(grep -v "^ALSA" "$work/dosbox-mem.log" | grep . | tail -3 | tr "\n" " ")" >&2
    fi
done

if [ "$suite" = 1 ]; then
    echo "timing the suite" >&2
    t0=$EPOCHREALTIME
    (cd "$build" && ctest -j4 >"$work/ctest.log" 2>&1)
    add suite.all "$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')"
    t0=$EPOCHREALTIME
    (cd "$build" && ctest -R whirl_scr_wine >"$work/ctest-wine.log" 2>&1)
    add suite.wine "$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')"
fi

# --- the table ------------------------------------------------------------------------
# ratio A B: A / B to two places ("-" without figures).
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }
# met EXPRESSION: "yes" or "no" (awk, over the figures in it).
met() { awk "BEGIN { exit !($1) }" 2>/dev/null && echo yes || echo no; }
col() {  # col NAME: the before and after figures of a per-build name, as cells
    local b=- a
    a=$(med "$1-after")
    [ -n "$before" ] && b=$(med "$1-before")
    echo "$b|$a"
}
pct() { echo "$1%"; }

if [ "$web_only" = 0 ]; then  # --web-only says its own
    echo
    echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores," \
        "$(free -g | awk '/^Mem/ { print $2 " GB" }'), $(sed -n 's/^PRETTY_NAME="*\([^"]*\)"*$/\1/p' /etc/os-release)," \
        "kernel $(uname -r); load average at the end $(cut -d' ' -f1-3 /proc/loadavg)."
    echo "Display: Xvfb 1280x1024x24 with X resources; SDL $(pkg-config --modversion sdl2 2>/dev/null);" \
        "$(wine --version 2>/dev/null); $runs paired runs, CPU over $secs s, medians."
fi
web_table() {
    [ -n "$web" ] || return 0
    local what native goal k b a
    echo
    echo "| the web edition in a Chromium tab, renderer + GPU process (runs' range) | before | after | native peer in the same run | goal | met |"
    echo "|---|---|---|---|---|---|"
    for w in play saver; do
        if [ "$w" = play ]; then
            what="\`pyrocat\` in play" native=$(med pyrocat-after.play) goal=2 k="\`pyrocat\` in play natively $(med pyrocat-after.play)% ($(span pyrocat-after.play))"
        else
            what="\`whirl /s\`, Speed 5, Both" native=$(med whirl-after.cpu) goal=3 k="\`whirl /s\` natively $(med whirl-after.cpu)% ($(span whirl-after.cpu))"
        fi
        b=-
        [ -n "$web_before" ] && b="$(med "web-$w-before.tab")% ($(med "web-$w-before.renderer") + $(med "web-$w-before.gpu"); $(span "web-$w-before.tab"))"
        a="$(med "web-$w-after.tab")% ($(med "web-$w-after.renderer") + $(med "web-$w-after.gpu"); $(span "web-$w-after.tab"))"
        echo "| $what | $b | $a, $(ratio "$(med "web-$w-after.tab")" "$native")x | $k |" \
            "at most ${goal}x native | $(met "$(med "web-$w-after.tab") <= $goal * $native") |"
    done
    # What the browser takes for a picture changing at the saver's pace,
    # whatever the page does: no program, one 16x16 square a tick.
    native=$(med whirl-after.cpu)
    echo "| a bare page: a canvas the saver's size, one 16x16 square changed a PC clock tick | - |" \
        "$(med web-floor-after.tab)% ($(med web-floor-after.renderer) + $(med web-floor-after.gpu); $(span web-floor-after.tab)), $(ratio "$(med web-floor-after.tab)" "$native")x |" \
        "\`whirl /s\` natively ${native}% | the floor of the row above | - |"
}
if [ "$web_only" = 1 ]; then
    echo
    echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores; load average at the end $(cut -d' ' -f1-3 /proc/loadavg)."
    echo "Display: Xvfb 1280x1024x24; $(/usr/bin/chromium --version 2>/dev/null | head -1); $runs paired runs, CPU over $secs s, medians."
    web_table
    exit 0
fi
echo
if [ -n "$before" ]; then
    echo "| what | before | after | peer in the same run | goal | met |"
    echo "|---|---|---|---|---|---|"
else
    echo "| what | now | peer in the same run | goal | met |"
    echo "|---|---|---|---|---|"
fi
row() {  # row WHAT BEFORE AFTER PEER GOAL MET
    if [ -n "$before" ]; then
        echo "| $1 | $2 | $3 | $4 | $5 | $6 |"
    else
        echo "| $1 | $3 | $4 | $5 | $6 |"
    fi
}
b=$(med pyrocat-before.idle) a=$(med pyrocat-after.idle)
row "\`pyrocat\` at its idle menu, CPU" "$b%" "$a%" \
    "DOSBox at its prompt $(med dosbox.idle)%, ltris at its menu $(med ltris.idle)%" \
    "below both peers" "$(met "$a < $(med dosbox.idle) && $a < $(med ltris.idle)")"
idle=$a
b=$(med pyrocat-before.play) a=$(med pyrocat-after.play)
row "\`pyrocat\` in play, CPU" "$b% ($(ratio "$b" "$(med pyrocat-before.idle)")x idle)" \
    "$a% ($(ratio "$a" "$idle")x idle)" \
    "its own build on SDL's software renderer $(med pyrocat-sw-after.play)%" \
    "at most 1.5x idle" "$(met "$a <= 1.5 * $idle")"
b="$(med pyrocat-before.rss) MB, $(med pyrocat-before.threads) threads"
a="$(med pyrocat-after.rss) MB, $(med pyrocat-after.threads) threads"
row "\`pyrocat\` memory in play" "$b" "$a" \
    "software renderer $(med pyrocat-sw-after.rss) MB, $(med pyrocat-sw-after.threads) threads; ltris $(med ltris.rss) MB; DOSBox $(med dosbox.rss) MB" \
    "at most 30 MB, 4 threads" "$(met "$(med pyrocat-after.rss) <= 30 && $(med pyrocat-after.threads) <= 4")"
b=$(med pyrocat-before.frame) a=$(med pyrocat-after.frame)
row "\`pyrocat\` start to first frame" "$b s" "$a s" \
    "software renderer $(med pyrocat-sw-after.frame) s; ltris $(med ltris.frame) s" \
    "no later than the software renderer" "$(met "$a <= $(med pyrocat-sw-after.frame)")"
b="$(med whirl-before.cpu)%, $(med whirl-before.rss) MB" a="$(med whirl-after.cpu)%, $(med whirl-after.rss) MB"
row "\`whirl /s\`, Speed 5, Both" "$b" "$a" \
    "xspirograph -root $(med xspirograph.cpu)%, $(med xspirograph.rss) MB; epicycle -root $(med epicycle.cpu)%" \
    "at most 1.5x xspirograph, 10 MB" \
    "CPU $(met "$(med whirl-after.cpu) <= 1.5 * $(med xspirograph.cpu)"), memory $(met "$(med whirl-after.rss) <= 10")"
if [ -n "${fig[scr-after.cpu]:-}" ]; then
    b="$(med scr-before.cpu)% (+$(med scr-before.server)% wineserver)"
    a="$(med scr-after.cpu)% (+$(med scr-after.server)% wineserver)"
    row "\`whirl.scr\` under Wine, \`/s\`" "$b" "$a" "the Linux \`whirl\` $(med whirl-after.cpu)%" \
        "at most 2x the Linux whirl" "$(met "$(med scr-after.cpu) <= 2 * $(med whirl-after.cpu)")"
fi
for p in lenshelp whirlhlp; do
    b=$(med "$p-before.ver") a=$(med "$p-after.ver")
    row "\`$p /VER\`" "$b ms" "$a ms" "\`less --version\` $(med less.ver) ms" "at most 2x less" \
        "$(met "$a <= 2 * $(med less.ver)")"
done
b=$(med lens-before.run) a=$(med lens-after.run)
row "\`lens /NOPAUSE > /dev/null\`" "$b ms" "$a ms" \
    "\`less --version\` $(med less.ver) ms; DOSBox running MEM $(med dosbox.mem) ms" \
    "at most 2x less, ahead of DOSBox" "$(met "$a <= 2 * $(med less.ver) && $a < $(med dosbox.mem)")"
b=$(med lenshelp-before.rss) a=$(med lenshelp-after.rss)
row "\`lenshelp\` viewer memory, its first text" "$b MB" "$a MB" "\`less\` on lenshelp.txt $(med less.rss) MB" \
    "at most 2x less" "$(met "$a <= 2 * $(med less.rss)")"
if [ "$suite" = 1 ]; then
    row "plain \`ctest -j4\`" "-" "$(med suite.all) s" "" "under 2 minutes on a quiet machine" \
        "$(met "$(med suite.all) < 120")"
    row "the Wine check alone" "-" "$(med suite.wine) s" "" "a third of its time before" "-"
fi
web_table
