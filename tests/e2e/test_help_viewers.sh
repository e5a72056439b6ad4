#!/usr/bin/env bash
# Two viewers share one help engine under a window manager: the help window opens beside
# the viewer that asked without covering it, stays where the user moves it, and the first
# viewer's exit leaves the help the second one still uses; the second's exit ends it.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
start_window_manager
use_private_help
# The first viewer, while it runs.
on_exit 'kill ${FIRST:-} 2>/dev/null || true'
out=$E2E_OUT/help-viewers

# viewer_window PID: the viewer's main window among the windows of that process.
viewer_window() {
  local deadline=$((SECONDS + 10)) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(xdotool search --all --onlyvisible --pid "$1" --name '^Picture Viewer$' 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  fail "viewer $1 shows no window"
}
# geometry ID: sets GX GY GW GH.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1" | sed -n 's/^X=/GX=/p; s/^Y=/GY=/p; s/^WIDTH=/GW=/p; s/^HEIGHT=/GH=/p')"
}
activate() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; sleep 0.2; }
press() { activate "$1"; xdotool key --clearmodifiers "$2"; }

mkdir "$WORK/a" "$WORK/b"
start_viewer "$WORK/a"
FIRST=$VIEWER_PID
first=$(viewer_window "$FIRST")
start_viewer "$WORK/b"
second=$(viewer_window "$VIEWER_PID")
xdotool windowmove --sync "$first" 20 40
xdotool windowmove --sync "$second" 20 520
sleep 0.3

# F1 in the first viewer: the help window opens on its right, covering nothing of it.
press "$first" F1
wait_trace "cmd=3 data=0 shown='Lumora Help'"
help=$(wait_window "Lumora Help")
sleep 0.3
geometry "$first"; ax=$GX ay=$GY aw=$GW
geometry "$help"; hx=$GX hy=$GY hw=$GW hh=$GH
[ "$hx" -ge $((ax + aw)) ] || fail "the help window ($hx,$hy ${hw}x$hh) covers the viewer ($ax,$ay, $aw wide)"
[ "$hy" = "$ay" ] || fail "the help window is not level with the viewer ($hy, not $ay)"
import -window root "$out-beside.png"

# The user moves it; help asked by the second viewer comes up where the user put it, in the
# same engine.
xdotool windowmove --sync "$help" 700 450
sleep 0.3
press "$second" F1
wait_trace_count '^request cmd=3' 2
[ "$(grep -c '^started' "$LUMORA_HELP_TRACE")" = 1 ] || fail "a second engine started"
sleep 0.3
geometry "$help"
[ "$GX,$GY" = "700,450" ] || fail "the help window moved to $GX,$GY"
import -window root "$out-moved.png"

# The first viewer ends: its HELP_QUIT must not end the help the second one asked for.
engine=$(help_engine_pid)
press "$first" alt+x
rc=$(wait_exit "$FIRST")
[ "$rc" = 0 ] || fail "the first viewer ended with $rc"
FIRST=
wait_trace '^request cmd=2'
sleep 0.5
kill -0 "$engine" 2>/dev/null || fail "the first viewer's exit ended the help the second one uses"
wait_window "Lumora Help" >/dev/null
grep -q "ending" "$LUMORA_HELP_TRACE" && fail "the engine meant to end after the first quit"

# The second viewer ends: nobody needs help any more.
press "$second" alt+x
rc=$(wait_exit "$VIEWER_PID")
[ "$rc" = 0 ] || fail "the second viewer ended with $rc"
VIEWER_PID=
wait_process_gone "$engine" "the engine outlived its last viewer"
grep -q "^request cmd=2 .* ending" "$LUMORA_HELP_TRACE" || fail "the engine did not end on the last HELP_QUIT"
echo "help viewers: ok"
