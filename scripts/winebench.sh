# The Wine test bench, sourced by the scripts: wine64 (never wine32), a private Xvfb display and one
# prefix per build tree.
WINE=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
WINESERVER=${WINESERVER:-$(command -v wineserver || echo /usr/lib/wine/wineserver)}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# bench_prefix: makes $WINEPREFIX on first use (about 12 s); parallel callers wait for the first.
bench_prefix() {
    [ -f "$WINEPREFIX/.ofview-ready" ] && return 0
    mkdir -p "$WINEPREFIX"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.ofview-ready" ]; then
            "$WINE" wineboot -i >/dev/null 2>&1 || { echo "winebench: wineboot -i failed in $WINEPREFIX" >&2; exit 1; }
            "$WINESERVER" -w
            touch "$WINEPREFIX/.ofview-ready"
        fi
    ) 9>"$WINEPREFIX.lock"
}

# bench_display: uses $DISPLAY when it answers, else starts a private Xvfb and exports DISPLAY.
bench_display() {
    if [ -n "${DISPLAY:-}" ] && [ "${1:-}" != private ] && xdpyinfo >/dev/null 2>&1; then
        return 0
    fi
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        BENCH_XVFB_PID=$!
        export DISPLAY=":$n"
        local i
        for i in $(seq 1 50); do
            xdpyinfo >/dev/null 2>&1 && return 0
            kill -0 "$BENCH_XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill "$BENCH_XVFB_PID" 2>/dev/null || true
        unset BENCH_XVFB_PID
    done
    echo "winebench: could not start Xvfb" >&2
    return 1
}

bench_stop() {
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && "$WINESERVER" -k >/dev/null 2>&1 || true
    if [ -n "${BENCH_XVFB_PID:-}" ]; then
        kill "$BENCH_XVFB_PID" 2>/dev/null || true
        wait "$BENCH_XVFB_PID" 2>/dev/null || true
    fi
}
