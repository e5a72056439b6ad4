#!/usr/bin/env bash
# The viewer's window under a window manager (openbox): the program's icon on the main
# window, the About box and the help window; placement left to the window manager; the
# caption's quick click, drag and double click; the system menu from its icon and from
# Alt+Space; the drop-down menus of a small window at the screen's corner, and a menu bar
# too narrow for its titles with a tool tip that stands out of it; the diagonal resize
# pointers at the frame's corners.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
export XDG_RUNTIME_DIR=$WORK/run LUMORA_HELP_TRACE=$WORK/help-trace
mkdir -m 700 "$XDG_RUNTIME_DIR"
stop_engine() { local p; p=$(sed -n 's/^started pid=//p' "$LUMORA_HELP_TRACE" 2>/dev/null | tail -1); [ -n "$p" ] && kill "$p" 2>/dev/null || true; }
trap 'stop_viewer; stop_engine; rm -rf "$WORK"' EXIT
start_window_manager "$here/data/openbox-rc.xml"
out=$E2E_OUT/window
rm -f "$out"-*.png
mkdir "$WORK/pictures"
/usr/bin/convert -size 40x30 xc:'#ff0000' BMP3:"$WORK/pictures/red.bmp"
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')

# screen_shot FILE: the whole screen, drop-downs and all.
screen_shot() { import -window root "$1"; }
# wait_origin ID X Y: until the window's top-left corner is at X, Y.
wait_origin() {
  local deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    window_origin "$1"
    [ "$WX,$WY" = "$2,$3" ] && return 0
    sleep 0.05
  done
  fail "the window is at $WX,$WY, not $2,$3"
}
# wait_size ID WxH
wait_size() {
  local deadline=$((SECONDS + 10))
  until [ "$(window_size "$1")" = "$2" ]; do
    [ $SECONDS -lt $deadline ] || fail "the window is $(window_size "$1"), not $2"
    sleep 0.05
  done
}
has_icon() { xprop -id "$1" _NET_WM_ICON | grep -q 'Icon (32 x 32)'; }

start_viewer "$WORK/pictures"
first_pid=$VIEWER_PID
viewer=$(wait_window "Picture Viewer")
has_icon "$viewer" || fail "the main window has no _NET_WM_ICON"

# Left to the window manager: a second viewer does not open right over the first.
start_viewer "$WORK/pictures"
deadline=$((SECONDS + 10))
until [ "$(xdotool search --onlyvisible --name '^Picture Viewer$' | wc -l)" = 2 ]; do
  [ $SECONDS -lt $deadline ] || fail "the second viewer did not show"
  sleep 0.05
done
second=$(xdotool search --onlyvisible --name '^Picture Viewer$' | grep -vx "$viewer" | head -1)
window_origin "$viewer"
a="$WX,$WY"
window_origin "$second"
[ "$a" != "$WX,$WY" ] || fail "both viewers at $a"
close_box "$second"
[ "$(wait_exit "$VIEWER_PID")" = 0 ] || fail "the second viewer did not end with 0"
VIEWER_PID=$first_pid

# The caption: a quick click leaves the window where it is, also when the pointer moves on.
xdotool windowactivate --sync "$viewer"
window_origin "$viewer"
x0=$WX y0=$WY
xdotool mousemove --window "$viewer" 200 10 click 1
xdotool mousemove --window "$viewer" 300 200
sleep 0.3
xdotool mousemove 5 5
sleep 0.3
wait_origin "$viewer" "$x0" "$y0"
# A drag moves it by the window manager's move, and the move ends with the release.
xdotool mousemove $((x0 + 200)) $((y0 + 10)) mousedown 1
sleep 0.1
xdotool mousemove $((x0 + 230)) $((y0 + 30))
sleep 0.1
xdotool mousemove $((x0 + 260)) $((y0 + 50))
sleep 0.1
xdotool mouseup 1
wait_origin "$viewer" $((x0 + 60)) $((y0 + 40))
xdotool mousemove 5 5
sleep 0.3
wait_origin "$viewer" $((x0 + 60)) $((y0 + 40))
# The next click is the list's, at once.
click_at "$viewer" 180 97
wait_count "$viewer" "$out-after-move.png" ff0000 300x276+262+87 1200 1200

# A double click on the caption maximises: the frame is off the screen, the caption at its
# top edge. Another restores the size and the place.
window_origin "$viewer"
x1=$WX y1=$WY
xdotool mousemove --window "$viewer" 200 10 click --repeat 2 --delay 80 1
wait_size "$viewer" "${screen_w}x${screen_h}"
wait_pixel "$viewer" "$out-maximized.png" 0 5 000080
xdotool mousemove --window "$viewer" 200 10 click --repeat 2 --delay 80 1
wait_size "$viewer" 564x410
wait_origin "$viewer" "$x1" "$y1"
wait_pixel "$viewer" "$out-restored.png" 0 5 c0c0c0

# The system menu below the caption's icon: Restore grey, the keyboard still the viewer's.
click_at "$viewer" 10 10
wait_count "$viewer" "$out-sysmenu.png" 808080 100x14+22+25 10 1000
[ "$(count_colour "$out-sysmenu.png" 000000 100x100+22+40)" -gt 100 ] || fail "no system menu items"
[ "$(xdotool getwindowfocus)" = "$viewer" ] || fail "the system menu took the keyboard"
xdotool key --clearmodifiers x
wait_size "$viewer" "${screen_w}x${screen_h}"
# Two clicks on the icon within the double-click time would close the window.
sleep 0.6
click_at "$viewer" 10 10
sleep 0.3
xdotool key --clearmodifiers r
wait_size "$viewer" 564x410
# Alt+Space opens it too; Minimize hides the window, activating it again brings it back.
xdotool key --clearmodifiers alt+space
wait_count "$viewer" "$out-altspace.png" 000080 100x17+4+25 300 3000
xdotool key --clearmodifiers n
deadline=$((SECONDS + 10))
until xprop -id "$viewer" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; do
  [ $SECONDS -lt $deadline ] || fail "Minimize did not minimize"
  sleep 0.05
done
xdotool windowactivate --sync "$viewer"
wait_pixel "$viewer" "$out-back.png" 10 10 "$(pixel "$out-restored.png" 10 10)"

# A small window in the screen's bottom right corner: the Options menu opens above its
# title, whole, over the desktop beside the window; the last row can be lit with Up.
xdotool windowsize "$viewer" 300 120
wait_size "$viewer" 300x120
xdotool windowmove "$viewer" $((screen_w - 300)) $((screen_h - 120))
wait_origin "$viewer" $((screen_w - 300)) $((screen_h - 120))
click_at "$viewer" 56 32
xdotool key --clearmodifiers Up
sleep 0.3
screen_shot "$out-corner.png"
top=$((screen_h - 120 + 23))
# Rows from the bottom of the drop-down: its 3-pixel frame, then Zoom, 17 high.
zoom="120x17+$((screen_w - 300 + 36))+$((top - 3 - 17))"
[ "$(count_colour "$out-corner.png" 000080 "$zoom")" -gt 300 ] || fail "Zoom is not lit above the title (see $out-corner.png)"
[ "$(count_colour "$out-corner.png" c0c0c0 "150x150+$((screen_w - 300 + 30))+$((top - 155))")" -gt 5000 ] ||
  fail "the drop-down is not above the window"
xdotool key --clearmodifiers Escape Escape
# Half off the right edge: the drop-down moves left and ends at the screen's edge.
xdotool windowmove "$viewer" $((screen_w - 60)) $((screen_h - 120))
wait_origin "$viewer" $((screen_w - 60)) $((screen_h - 120))
click_at "$viewer" 56 32
sleep 0.3
screen_shot "$out-edge.png"
[ "$(count_colour "$out-edge.png" 000000 "1x100+$((screen_w - 1))+$((top - 103))")" -gt 90 ] ||
  fail "the drop-down does not end at the screen's right edge (see $out-edge.png)"
xdotool key --clearmodifiers Escape Escape

# At the smallest width the bar wraps: Help on a second line, and its menu opens below it.
xdotool windowmove "$viewer" 100 100
xdotool windowsize "$viewer" 112 200
wait_size "$viewer" 112x200
wait_count "$viewer" "$out-narrow.png" 000000 30x16+6+43 10 400
click_at "$viewer" 20 50
sleep 0.3
screen_shot "$out-narrow-help.png"
[ "$(count_colour "$out-narrow-help.png" 000000 "150x60+110+163")" -gt 100 ] || fail "Help's menu is not below the second line"
xdotool key --clearmodifiers Escape Escape
# A tip is a window of its own too: the size bar button's, below the pointer, stands out
# of the narrow window's right side over the desktop.
xdotool mousemove --window "$viewer" 90 70
deadline=$((SECONDS + 10))
until screen_shot "$out-narrow-tip.png" && [ "$(count_colour "$out-narrow-tip.png" ffffe1 "40x30+212+180")" -gt 100 ]; do
  [ $SECONDS -lt $deadline ] || fail "no tip beside the narrow window (see $out-narrow-tip.png)"
  sleep 0.1
done
xdotool windowsize "$viewer" 564 410
wait_size "$viewer" 564x410

# The pointer the X server shows: diagonal double arrows at the frame's corners, the one
# along each corner's diagonal; the sides and the client area show none.
pointer_at() {
  local deadline=$((SECONDS + 10)) got
  xdotool mousemove --window "$viewer" "$1" "$2"
  until got=$(python3 "$here/pointer_shape.py" | cut -d' ' -f1) && [ "$got" = "$3" ]; do
    [ $SECONDS -lt $deadline ] || fail "the pointer at $1,$2 is $got, not $3"
    sleep 0.05
  done
}
for corner in "2 2 nwse" "561 407 nwse" "561 2 nesw" "2 407 nesw" "561 200 other" "280 407 other" "200 200 other"; do
  pointer_at $corner
done

# The About box and the help window carry the icon too.
xdotool key --clearmodifiers alt+h
sleep 0.2
xdotool key --clearmodifiers a
about=$(wait_window "About")
has_icon "$about" || fail "the About box has no _NET_WM_ICON"
xdotool key --clearmodifiers Return
xdotool windowactivate --sync "$viewer"
xdotool key --clearmodifiers F1
help=$(wait_window "Lumora Help")
has_icon "$help" || fail "the help window has no _NET_WM_ICON"

# The viewer, raised over the help window, ends by its close box.
xdotool windowraise "$viewer"
sleep 0.2
close_box "$viewer"
[ "$(wait_exit "$VIEWER_PID")" = 0 ] || fail "the viewer did not end with 0"
VIEWER_PID=
echo "window: ok"
