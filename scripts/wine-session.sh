# The Wine test session, sourced by the scripts: wine64 for 64-bit programs, 32-bit Wine (through qemu, where
# scripts/bootstrap could set it up) for the i686 build's, a private Xvfb display and one prefix per build
# tree.
WINE=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
WINE32=${WINE32:-/usr/lib/wine/wine}
WINESERVER=${WINESERVER:-$(command -v wineserver || echo /usr/lib/wine/wineserver)}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# wine_prefix: makes $WINEPREFIX on first use (about 12 s; about 25 s once 32-bit Wine is there, which
# sets up its side under qemu); parallel callers wait for the first. WINEARCH=win32 makes a prefix of
# 32-bit Wine alone: 32-bit Windows.
# Wine draws the window frames itself (Managed = N): Xvfb has no window manager, and without one the
# title bars are missing from screenshots and every program that showed a window waits 2 s on exit.
wine_prefix() {
    [ -f "$WINEPREFIX/.ofview-ready" ] && [ -f "$WINEPREFIX/.ofview-unmanaged" ] && return 0
    local wine=$WINE
    [ "${WINEARCH:-}" = win32 ] && wine=$WINE32
    mkdir -p "$WINEPREFIX"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.ofview-ready" ]; then
            "$wine" wineboot -i >/dev/null 2>&1 || { echo "wine-session: wineboot -i failed in $WINEPREFIX" >&2; exit 1; }
            touch "$WINEPREFIX/.ofview-ready"
        fi
        if [ ! -f "$WINEPREFIX/.ofview-unmanaged" ]; then
            "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 \
                || { echo "wine-session: cannot set the X11 driver settings in $WINEPREFIX" >&2; exit 1; }
            touch "$WINEPREFIX/.ofview-unmanaged"
        fi
        timeout 120 "$WINESERVER" -w || "$WINESERVER" -k
    ) 9>"$WINEPREFIX.lock"
}

# wine32_runs: this machine runs 32-bit Windows programs.
wine32_runs() {
    [ -x "$WINE32" ] && timeout 60 "$WINE32" --version >/dev/null 2>&1
}

# wine_fresh_server: ends a wineserver (and its programs) left in $WINEPREFIX by an earlier run, whose
# display may be gone: programs started now would hang on it.
wine_fresh_server() {
    [ -d "$WINEPREFIX" ] || return 0
    timeout 30 "$WINESERVER" -k >/dev/null 2>&1 || true
}

# wine_display_answers: the X server at $DISPLAY answers (a stopped server must not hang the run).
wine_display_answers() {
    timeout 5 xdpyinfo >/dev/null 2>&1
}

# wine_display: uses $DISPLAY when it answers, else (or with "private") starts a private Xvfb and
# exports DISPLAY. Xvfb picks a free display number itself (-displayfd), so parallel runs never share.
wine_display() {
    if [ -n "${DISPLAY:-}" ] && [ "${1:-}" != private ] && wine_display_answers; then
        return 0
    fi
    local number_file i
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    BENCH_XVFB_PID=$!
    for i in $(seq 1 100); do
        if [ -s "$number_file" ]; then
            export DISPLAY=":$(head -n 1 "$number_file" | tr -dc 0-9)"
            rm -f "$number_file"
            wine_display_answers && return 0
            break
        fi
        kill -0 "$BENCH_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    kill "$BENCH_XVFB_PID" 2>/dev/null || true
    unset BENCH_XVFB_PID
    echo "wine-session: could not start Xvfb" >&2
    return 1
}

# wine_stop: ends every program of the prefix, its wineserver and the private Xvfb.
wine_stop() {
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && timeout 30 "$WINESERVER" -k >/dev/null 2>&1 || true
    if [ -n "${BENCH_XVFB_PID:-}" ]; then
        kill "$BENCH_XVFB_PID" 2>/dev/null || true
        wait "$BENCH_XVFB_PID" 2>/dev/null || true
    fi
}
