#!/usr/bin/env bash
# Each program links only the front ends of its own screen: the libraries it
# needs at start (readelf's NEEDED) hold none of another screen's. A help
# program or lens that needed SDL or X would not start on a machine without
# them, and would load them for nothing.
#   check_front_libraries.sh BIN_DIR
set -u
bin=$1
status=0
check() {
    local program=$1 banned=$2 needed
    needed=$(readelf -d "$bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    local bad
    bad=$(printf '%s\n' "$needed" | grep -E "$banned")
    if [ -n "$bad" ]; then
        echo "$program needs what its screen has no use for: $bad"
        status=1
    fi
}
check pyrocat 'libX11|libXext|libncurses'
check whirlhlp 'libSDL2|libX11|libXext'
check lenshelp 'libSDL2|libX11|libXext'
check lens 'libSDL2|libX11|libXext|libncurses'
check whirl 'libSDL2|libncurses'
[ $status -eq 0 ] && echo "front-end libraries: each program needs only its own"
exit $status
