#!/usr/bin/env bash
# A help engine that is stopped (it runs, holds its socket and takes no connection) never
# freezes the viewer: many presses of F1, then Alt+X, and the viewer still answers and ends.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
use_private_help
out=$E2E_OUT/help-stopped

mkdir "$WORK/pictures"
start_viewer "$WORK/pictures"
viewer=$(wait_window "Picture Viewer")
click_at "$viewer" 400 300
xdotool key --clearmodifiers F1
wait_trace "^request cmd=3"
engine=$(help_engine_pid)
kill -STOP "$engine"

# More presses than the engine's queue holds.
xdotool windowraise "$viewer" windowfocus --sync "$viewer" 2>/dev/null || true
for _ in $(seq 30); do xdotool key --clearmodifiers F1; done
# The viewer still answers: Ctrl+T hides the tool bar, whose yellow Help glyph goes.
xdotool key --clearmodifiers ctrl+t
wait_count "$viewer" "$out-answers.png" ffff00 20x20+125+44 0 0 15
xdotool key --clearmodifiers alt+x
rc=$(wait_exit "$VIEWER_PID" 15)
[ "$rc" = 0 ] || fail "the viewer ended with $rc"
VIEWER_PID=
# Nothing was started in its place: the stopped engine still holds the socket.
[ "$(grep -c '^started' "$LUMORA_HELP_TRACE")" = 1 ] || fail "another engine was started"
kill -0 "$engine" 2>/dev/null || fail "the stopped engine went away"
echo "help stopped: ok"
