#!/usr/bin/env bash
# F1 in the viewer brings up the help engine on the contents, the Help menu's "Menu
# commands" shows topic 10, closing the help window ends the engine and F1 starts it
# again, and closing the viewer ends the engine.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
use_private_help

# focus ID: raises a window and gives it the keyboard (the help window may cover the viewer).
focus() {
  xdotool windowraise "$1" windowfocus --sync "$1" 2>/dev/null || true
  sleep 0.2
}

mkdir "$WORK/pictures"
start_viewer "$WORK/pictures"
viewer=$(wait_window "Picture Viewer")
click_at "$viewer" 400 300
xdotool key --clearmodifiers F1

# The contents, in a window titled with the help file's title.
wait_trace "cmd=3 data=0 shown='Lumora Help'"
help=$(wait_window "Lumora Help")
sleep 0.3
shot "$help" "$E2E_OUT/help-contents.png"
[ "$(window_size "$help")" != "" ] || fail "no geometry for the help window"
links=$(count_colour "$E2E_OUT/help-contents.png" 008000)
[ "$links" -gt 100 ] || fail "no green links in the contents ($links pixels)"
[ -S "$XDG_RUNTIME_DIR/lumora-help" ] || fail "no help socket"
[ "$(stat -c %a "$XDG_RUNTIME_DIR/lumora-help")" = 600 ] || fail "the socket is not private"

# Help > Menu commands: topic 10.
focus "$viewer"
xdotool key --clearmodifiers alt+h
sleep 0.2
xdotool key --clearmodifiers m
wait_trace "cmd=1 data=10 shown='Menu commands'"
sleep 0.3
shot "$help" "$E2E_OUT/help-topic10.png"
compare -metric AE "$E2E_OUT/help-contents.png" "$E2E_OUT/help-topic10.png" null: 2>"$WORK/diff" || true
[ "$(cut -d' ' -f1 "$WORK/diff")" -gt 1000 ] || fail "the window did not change for topic 10"

# Contents, then a click on its "Menu commands" link: the same page as the request gave.
focus "$help"
click_at "$help" 48 39
sleep 0.2
shot "$help" "$WORK/back-at-contents.png"
compare -metric AE "$E2E_OUT/help-topic10.png" "$WORK/back-at-contents.png" null: 2>"$WORK/diff" || true
[ "$(cut -d' ' -f1 "$WORK/diff")" -gt 1000 ] || fail "the Contents button did not leave topic 10"
click_at "$help" 80 228
sleep 0.3
shot "$help" "$E2E_OUT/help-link10.png"
compare -metric AE "$E2E_OUT/help-topic10.png" "$E2E_OUT/help-link10.png" null: 2>"$WORK/diff" || true
[ "$(cut -d' ' -f1 "$WORK/diff")" -lt 50 ] || fail "the link did not lead to topic 10 ($(cat "$WORK/diff") pixels differ)"

# One engine only: a second one refuses to start while this one answers.
if "$LUMORA_BUILD/src/app/lumora-help" 2>"$WORK/second"; then fail "a second engine started"; fi
grep -q "already running" "$WORK/second" || fail "the second engine gave no reason: $(cat "$WORK/second")"

# Closing the help window by its close box ends the engine; F1 starts a new one.
first=$(help_engine_pid)
size=$(window_size "$help")
focus "$help"
click_at "$help" $((${size%x*} - 10)) 10
wait_process_gone "$first" "closing the help window did not end the engine"
focus "$viewer"
xdotool key --clearmodifiers F1
wait_trace "ended"
deadline=$((SECONDS + 10))
while [ "$(help_engine_pid)" = "$first" ]; do
  [ $SECONDS -lt $deadline ] || fail "F1 did not start a new engine"
  sleep 0.05
done
wait_window "Lumora Help" >/dev/null

# Exit (Alt+X): the viewer's HELP_QUIT ends the engine, which takes its socket with it.
engine=$(help_engine_pid)
[ -n "$engine" ] || fail "no engine pid"
focus "$viewer"
xdotool key --clearmodifiers alt+x
rc=$(wait_exit "$VIEWER_PID")
[ "$rc" = 0 ] || fail "the viewer ended with $rc"
VIEWER_PID=
wait_process_gone "$engine" "the engine did not end after the viewer's HELP_QUIT"
grep -q "cmd=2 data=0 .* ending" "$LUMORA_HELP_TRACE" || fail "the engine did not end on HELP_QUIT"
[ ! -e "$XDG_RUNTIME_DIR/lumora-help" ] || fail "the engine left its socket behind"
echo "help: ok"
