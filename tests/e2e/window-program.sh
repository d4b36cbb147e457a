#!/usr/bin/env bash
# The window program as a user meets it, on a real X server with a window manager and real input
# (xdotool): source files chosen through the real file dialog; a run in which the progress window
# takes the focus between two models and which a mouse click on " Cancel " stops; a run into a
# missing destination whose message boxes must each open active and on top of the progress window.
# Checks the outputs, the run log and the remembered folder.
#
#   bash tests/e2e/window-program.sh build/default/app/Tarvolin
set -euo pipefail

program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/x-session.sh
source "$here/../../scripts/x-session.sh"

scratch=$(mktemp -d)
app_pid=""
cleanup() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    x_session_stop
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "window-program: FAIL: $*" >&2
    echo "--- windows:" >&2
    xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r id; do echo "$id $(xdotool getwindowname "$id")"; done >&2 || true
    cat "$scratch/program.log" >&2
    if [ -f "$scratch/run/Tarvolin.Log" ]; then
        echo "--- run log:" >&2
        tr -d '\r' <"$scratch/run/Tarvolin.Log" | tail -20 >&2
    fi
    exit 1
}

started=$SECONDS

# The program beside its transformation file. 300 groups that each rewrite every model into *_big
# make each of the models a and b take about 2 s, long enough to look at the windows while it is
# rewritten; c takes no time.
mkdir -p "$scratch/app" "$scratch/models" "$scratch/out" "$scratch/run" "$scratch/config"
cp "$program" "$scratch/app/Tarvolin"
{
    printf '[Global]\nSourceDir=%s\nDestDir=%s\nnTransforms=300\n' "$scratch/models" "$scratch/out"
    for ((i = 0; i < 300; i++)); do
        printf '[s%d]\nmatch=*\nsubstitute=*_big\nscale=( 2.0 , 2.0 , 2.0 )\n' "$i"
    done
} >"$scratch/app/Tarvolin.ini"
for name in a b; do
    {
        printf 'node %s\n  position 1.0 2.0 3.0\n  verts 60000\n' "$name"
        awk 'BEGIN { for (i = 0; i < 60000; i++) print "    1.0 2.0 3.0" }'
        printf 'endnode\n'
    } >"$scratch/models/$name.mdl"
done
printf 'node c\n  position 1.0 2.0 3.0\nendnode\n' >"$scratch/models/c.mdl"

x_session_start

export XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=xcb
(cd "$scratch/run" && exec "$scratch/app/Tarvolin") >"$scratch/program.log" 2>&1 &
app_pid=$!

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
caption_ends() { xdotool getwindowname "$1" 2>/dev/null | grep -q -- "$2\$"; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
topmost_is() {
    local stacking
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk '{print $NF}')
    [ "$((stacking))" = "$1" ]
}
gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# A message box: a window captioned "Tarvolin" that is not the main window.
box() { xdotool search --onlyvisible --name '^Tarvolin$' 2>/dev/null | grep -vx "$main" | head -1; }
box_shown() { [ -n "$(box)" ]; }

# Clicks the main window at a point given in the dialog units of its layout (319 x 354).
click_main() {
    local width height
    eval "$(xdotool getwindowgeometry --shell "$main" | grep -E '^(WIDTH|HEIGHT)=')"
    width=$WIDTH
    height=$HEIGHT
    xdotool mousemove --window "$main" $(($1 * width / 319)) $(($2 * height / 354)) click 1
}

# Waits for the next message box, checks that it is active and above every other window, and
# closes it with Enter.
answer_box() {
    wait_until 20 "message box $1" box_shown || fail "message box $1 did not open"
    local id
    id=$(box)
    wait_until 5 "message box $1 to be active" active_is "$id" || fail "message box $1 is not the active window"
    wait_until 5 "message box $1 to be on top" topmost_is "$id" ||
        fail "message box $1 is not on top: $(xprop -root _NET_CLIENT_LIST_STACKING)"
    if [ -n "${2:-}" ]; then
        xdotool search --onlyvisible --name "$2" >/dev/null 2>&1 || fail "message box $1 came without $2"
    fi
    xdotool key Return
    wait_until 10 "message box $1 to close" sh -c "! xdotool search --onlyvisible --name . | grep -qx $id" ||
        fail "message box $1 did not close"
}

wait_until 20 "the main window" sh -c "xdotool search --onlyvisible --name '^Tarvolin\$'" ||
    fail "the main window did not open"
main=$(visible '^Tarvolin$')
wait_until 5 "the main window to be active" active_is "$main" || fail "the main window is not active"

# 2. Select source file(s): "Browse..." opens the real file dialog in SourceDir.
click_main 148 206
wait_until 20 "the file dialog" sh -c "xdotool search --onlyvisible --name '^Select Files to Process\$'" ||
    fail "the file dialog did not open"
dialog=$(visible '^Select Files to Process$')
wait_until 5 "the file dialog to be active" active_is "$dialog" || fail "the file dialog is not active"
xdotool type --delay 5 '"a.mdl" "b.mdl" "c.mdl"'
xdotool key Return
wait_until 10 "the file dialog to close" gone '^Select Files to Process$' || fail "the file dialog did not close"

# 4. Go! Between two models the progress window takes the focus from the main window; a click on
# " Cancel " while b is rewritten stops the run after b.
click_main 50 295
wait_until 10 "the progress window" sh -c "xdotool search --onlyvisible --name '^Tarvolin Progress'" ||
    fail "the progress window did not open"
progress=$(visible '^Tarvolin Progress')
wait_until 20 "the second model" caption_ends "$progress" '\[67%\]' || fail "the run did not reach b"
wait_until 5 "the progress window to be active" active_is "$progress" ||
    fail "the progress window did not take the focus from the main window"
eval "$(xdotool getwindowgeometry --shell "$progress" | grep -E '^(WIDTH|HEIGHT)=')"
xdotool mousemove --window "$progress" $((WIDTH - 25)) $((HEIGHT - 17)) click 1
answer_box "Processing cancelled."
wait_until 10 "the progress window to close" gone '^Tarvolin Progress' || fail "the progress window stayed"

outputs=$(ls "$scratch/out" | tr '\n' ' ')
[ "$outputs" = "a_big.mdl b_big.mdl " ] ||
    fail "a cancel while b is rewritten must leave the outputs of a and b, found: $outputs"
log=$(tr -d '\r' <"$scratch/run/Tarvolin.Log")
! grep -q '^Opening new input file for c$' <<<"$log" || fail "the run went on after Cancel"
[ "$(tail -2 <<<"$log")" = $'Processing b_big.mdl\nFinished Processing!' ] ||
    fail "the log does not end the cancelled run after b"

# 3. A destination that does not exist: every model fails, each with its box over the progress window.
click_main 116 249
xdotool key ctrl+a
xdotool type --delay 2 "$scratch/missing"
click_main 50 295
for model in a b c; do
    answer_box "Error processing files. ($model)" '^Tarvolin Progress'
done
answer_box "Finished Processing!"
[ ! -e "$scratch/missing" ] || fail "something was written into the missing destination"
log=$(tr -d '\r' <"$scratch/run/Tarvolin.Log")
[ "$(grep -c '^Opening new input file for ' <<<"$log")" = 5 ] || fail "the second run did not try every model"

# 5. "Exit" takes in the typed destination and remembers it.
click_main 287 339
wait_until 10 "the program to end" sh -c "! kill -0 $app_pid" || fail "the program did not end after Exit"
wait "$app_pid" || fail "the program ended with status $?"
app_pid=""
tr -d '\r' <"$scratch/app/Tarvolin.ini" | grep -qx "DestDir=$scratch/missing" ||
    fail "the typed destination was not remembered"

echo "window-program: 4 checks passed in $((SECONDS - started)) s (file dialog, focus, Cancel by mouse, message boxes on top)"
