# shellcheck shell=bash
# Sourced by the Wine check and tools/bench-compare.sh: the Wine prefix of a
# build folder and the X resources of a private X server.

# load_x_resources: a small resource database on $DISPLAY, as a desktop
# session has one. Without any, Xlib reads ~/.Xdefaults again at every
# resource lookup, hundreds of failed opens a second under Wine.
load_x_resources() {
    command -v xrdb >/dev/null 2>&1 || {
        echo "note: no xrdb (x11-xserver-utils), the X server runs without resources" >&2
        return 0
    }
    printf 'Xft.dpi: 96\n*customization: -color\n' | xrdb -merge -nocpp
}

# wine_prefix BUILD_DIR: exports WINEPREFIX=BUILD_DIR/wine-prefix and the
# quiet Wine settings, makes the prefix when it is not there yet (or was
# made by another Wine or left half made), and starts a Wine server that
# stays until `wineserver -k`, with the prefix's services. Needs $DISPLAY.
wine_prefix() {
    export WINEPREFIX=$1/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset WINEARCH
    local stamp=$WINEPREFIX/.made-by version
    version=$(wine --version 2>/dev/null)
    if [ "$(cat "$stamp" 2>/dev/null)" != "$version" ]; then
        timeout 10 wineserver -k 2>/dev/null
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        timeout 90 wine wineboot -i || return 1
        # Unmanaged X windows: no window manager here, and no 2-second wait
        # when a window closes. The relay trace, when asked for, shows only
        # the calls to GdiFlush (the saver makes one a batch).
        timeout 30 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f || return 1
        timeout 30 wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d gdi32.GdiFlush /f ||
            return 1
        # The registry is on disk once the server has ended.
        timeout 30 wineserver -w || return 1
        echo "$version" >"$stamp"
    fi
    # A server left by an earlier run goes first: it would keep that run's
    # display.
    timeout 10 wineserver -k 2>/dev/null
    timeout 10 wineserver -p || return 1
    # The prefix's services and desktop up before the first window: coming
    # up later, they take the activation from a saver that has just started.
    timeout 30 wine wineboot
}
