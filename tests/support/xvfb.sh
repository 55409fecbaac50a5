# shellcheck shell=bash
# Sourced by the checks that need a private X server.
# start_xvfb WORK LOG XVFB_ARGS...: starts Xvfb on a free display (it picks
# the number and writes it to WORK/display), its output to LOG; sets
# xvfb_pid and exports DISPLAY. False when the server did not come up
# within 5 s.
start_xvfb() {
    local work=$1 log=$2
    shift 2
    exec 3>"$work/display"
    Xvfb -displayfd 3 "$@" -nolisten tcp >"$log" 2>&1 &
    # shellcheck disable=SC2034 # the caller's, to stop the server with
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || return 1
    DISPLAY=:$(head -1 "$work/display")
    export DISPLAY
}
