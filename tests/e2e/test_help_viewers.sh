#!/usr/bin/env bash
# Two viewers share one help engine under a window manager: the help window opens beside
# the viewer that asked without covering it, stays where the user moves it, and the first
# viewer's exit leaves the help the second one still uses; the second's exit ends it.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
start_window_manager
export XDG_RUNTIME_DIR=$WORK/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export LUMORA_HELP_TRACE=$WORK/help-trace
engine_pid() { sed -n 's/^started pid=//p' "$LUMORA_HELP_TRACE" 2>/dev/null | tail -1; }
stop_engine() { local p; p=$(engine_pid); [ -n "$p" ] && kill "$p" 2>/dev/null || true; }
trap 'stop_viewer; [ -n "${FIRST:-}" ] && kill "$FIRST" 2>/dev/null; stop_engine; rm -rf "$WORK"' EXIT
out=$E2E_OUT/help-viewers

wait_trace() {
  local deadline=$((SECONDS + 10))
  until grep -q -- "$1" "$LUMORA_HELP_TRACE" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || { cat "$LUMORA_HELP_TRACE" 2>/dev/null; fail "the engine never logged '$1'"; }
    sleep 0.05
  done
}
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
deadline=$((SECONDS + 10))
until [ "$(grep -c '^request cmd=3' "$LUMORA_HELP_TRACE")" -ge 2 ]; do
  [ $SECONDS -lt $deadline ] || fail "the second viewer's request never reached the engine"
  sleep 0.05
done
[ "$(grep -c '^started' "$LUMORA_HELP_TRACE")" = 1 ] || fail "a second engine started"
sleep 0.3
geometry "$help"
[ "$GX,$GY" = "700,450" ] || fail "the help window moved to $GX,$GY"
import -window root "$out-moved.png"

# The first viewer ends: its HELP_QUIT must not end the help the second one asked for.
engine=$(engine_pid)
press "$first" alt+x
rc=$(wait_exit "$FIRST")
[ "$rc" = 0 ] || fail "the first viewer ended with $rc"
FIRST=
deadline=$((SECONDS + 10))
until [ "$(grep -c '^request cmd=2' "$LUMORA_HELP_TRACE")" -ge 1 ]; do
  [ $SECONDS -lt $deadline ] || fail "the first viewer's HELP_QUIT never reached the engine"
  sleep 0.05
done
sleep 0.5
kill -0 "$engine" 2>/dev/null || fail "the first viewer's exit ended the help the second one uses"
wait_window "Lumora Help" >/dev/null
grep -q "ending" "$LUMORA_HELP_TRACE" && fail "the engine meant to end after the first quit"

# The second viewer ends: nobody needs help any more.
press "$second" alt+x
rc=$(wait_exit "$VIEWER_PID")
[ "$rc" = 0 ] || fail "the second viewer ended with $rc"
VIEWER_PID=
deadline=$((SECONDS + 10))
while kill -0 "$engine" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the engine outlived its last viewer"
  sleep 0.05
done
grep -q "^request cmd=2 .* ending" "$LUMORA_HELP_TRACE" || fail "the engine did not end on the last HELP_QUIT"
echo "help viewers: ok"
