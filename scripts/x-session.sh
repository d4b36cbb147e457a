# A private X server with a window manager, for the end-to-end check of the window program and for
# the README's pictures. Source it, then:
#
#   trap x_session_stop EXIT
#   x_session_start            # sets DISPLAY (Xvfb picks a free display itself) and XDG_RUNTIME_DIR
#
# Needs xvfb, openbox, xdotool and x11-utils (scripts/setup.sh installs them). Every wait here has a
# time limit; x_session_stop ends only the processes x_session_start started.

X_SESSION_DIR=""
X_SESSION_XVFB=""
X_SESSION_WM=""

# wait_until SECONDS DESCRIPTION COMMAND...: runs COMMAND until it succeeds; fails after SECONDS.
wait_until() {
    local limit=$1 what=$2
    shift 2
    local deadline=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "timed out after ${limit}s waiting for: $what" >&2
            return 1
        fi
        sleep 0.05
    done
}

x_session_start() {
    X_SESSION_DIR=$(mktemp -d)
    # -displayfd: the server chooses an unused display and writes its number to the descriptor.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$X_SESSION_DIR/display" >"$X_SESSION_DIR/xvfb.log" 2>&1 &
    X_SESSION_XVFB=$!
    wait_until 20 "the X server" grep -q '[0-9]' "$X_SESSION_DIR/display" || {
        cat "$X_SESSION_DIR/xvfb.log" >&2
        return 1
    }
    export DISPLAY=":$(tr -dc '0-9' <"$X_SESSION_DIR/display")"
    mkdir -m 700 "$X_SESSION_DIR/runtime"
    export XDG_RUNTIME_DIR="$X_SESSION_DIR/runtime"

    HOME="$X_SESSION_DIR" openbox --sm-disable >"$X_SESSION_DIR/openbox.log" 2>&1 &
    X_SESSION_WM=$!
    wait_until 20 "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || {
        cat "$X_SESSION_DIR/openbox.log" >&2
        return 1
    }
}

x_session_stop() {
    local pid
    for pid in $X_SESSION_WM $X_SESSION_XVFB; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    X_SESSION_WM=""
    X_SESSION_XVFB=""
    if [ -n "$X_SESSION_DIR" ]; then
        rm -rf "$X_SESSION_DIR"
        X_SESSION_DIR=""
    fi
}
