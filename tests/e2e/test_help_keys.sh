#!/usr/bin/env bash
# The help window from the keyboard alone, under a window manager: Tab shows a focus
# rectangle on the topic's first link and moves on to the next, Enter follows the focused
# link, Alt+B goes back and Alt+C to the contents.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
start_window_manager
use_private_help
out=$E2E_OUT/help-keys

# wait_shown N TITLE: waits for the Nth topic the reader moved to, and checks its title.
wait_shown() {
  wait_trace_count "^shown=" "$1"
  local got
  got=$(grep "^shown=" "$LUMORA_HELP_TRACE" | sed -n "${1}p")
  [ "$got" = "shown='$2'" ] || fail "topic $1 is $got, not '$2'"
}
# changed A B: how many pixels differ between two shots.
changed() {
  compare -metric AE "$1" "$2" null: 2>"$WORK/diff" || true
  cut -d' ' -f1 "$WORK/diff"
}
key() { xdotool key --clearmodifiers "$1"; sleep 0.3; }

mkdir "$WORK/pictures"
start_viewer "$WORK/pictures"
viewer=$(wait_window "Picture Viewer")
xdotool windowactivate --sync "$viewer"
key F1
help=$(wait_window "Lumora Help")
wait_trace "^request cmd=3"
xdotool windowactivate --sync "$help"
sleep 0.3
shot "$help" "$out-start.png"

# Tab: the first link ("Menu commands") gets the focus rectangle, a small change.
key Tab
shot "$help" "$out-first.png"
n=$(changed "$out-start.png" "$out-first.png")
[ "$n" -gt 40 ] && [ "$n" -lt 2000 ] || fail "the first Tab changed $n pixels, not a focus rectangle"
# Tab again: the rectangle moves to the second link.
key Tab
shot "$help" "$out-second.png"
n=$(changed "$out-first.png" "$out-second.png")
[ "$n" -gt 80 ] && [ "$n" -lt 4000 ] || fail "the second Tab changed $n pixels"
n=$(changed "$out-start.png" "$out-second.png")
[ "$n" -gt 40 ] && [ "$n" -lt 2000 ] || fail "the second link is not boxed alone ($n pixels)"

# Enter follows it; Shift+Tab from the start goes round to the last link.
key Return
wait_shown 1 "Tool bar, Size bar and Status bar"
shot "$help" "$out-followed.png"
key alt+b
wait_shown 2 "Lumora Help"
key shift+Tab
key Return
wait_shown 3 "Messages"
key alt+c
wait_shown 4 "Lumora Help"
shot "$help" "$out-contents.png"
# The topic as it was at the start (Back is enabled now, so the button row differs).
convert "$out-start.png" -crop +0+60 +repage "$WORK/start-topic.png"
convert "$out-contents.png" -crop +0+60 +repage "$WORK/contents-topic.png"
[ "$(changed "$WORK/start-topic.png" "$WORK/contents-topic.png")" = 0 ] || fail "Alt+C did not come back to the contents as they were"
echo "help keys: ok"
