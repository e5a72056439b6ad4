#!/usr/bin/env bash
# Under a Wayland compositor (weston, its X11 back end on a private Xvfb) and with no X
# display of its own, the viewer opens its window: titled "Picture Viewer" over the
# protocol, its first frame exactly as on X11, clicks and keys reach it, caption and frame
# drags move and resize it. On an output of scale 2 it draws itself at 192 dpi (1128 x 820
# device pixels), its frame, caption boxes and glyphs in crisp 2 x 2 blocks, and input
# lands on the device pixels it aims at. A screen reader sees it over AT-SPI as on X11.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
start_display 96
xdisplay=$DISPLAY
mkdir "$WORK/pictures" "$WORK/runtime"
chmod 700 "$WORK/runtime"
/usr/bin/convert -size 40x30 xc:'#00ff00' BMP3:"$WORK/pictures/green.bmp"
/usr/bin/convert -size 40x30 xc:'#ff0000' BMP3:"$WORK/pictures/red.bmp"
out=$E2E_OUT/wayland
background=336699
# A plain desktop: one colour, no panel, no animations, and a pointer that shows nothing
# over it (weston draws the desktop's pointer wherever it last was, even off its window),
# so what is not background is the window.
mkdir -p "$WORK/cursors/invisible/cursors"
python3 - "$WORK/cursors/invisible/cursors" <<'PY'
import struct, sys
# An Xcursor file: header, one table entry, one 1 x 1 transparent image of nominal size 24;
# under every name weston's desktop asks for (it fails without one).
image = struct.pack("<9I", 36, 0xfffd0002, 24, 1, 1, 1, 0, 0, 0) + struct.pack("<I", 0)
data = b"Xcur" + struct.pack("<6I", 16, 0x10000, 1, 0xfffd0002, 24, 28) + image
for name in ("left_ptr bottom_left_corner bottom_right_corner bottom_side dnd-copy dnd-move dnd-none "
             "grabbing hand1 left_side right_side top_left_corner top_right_corner top_side watch xterm").split():
    open(sys.argv[1] + "/" + name, "wb").write(data)
PY
cat >"$WORK/weston.ini" <<EOF
[shell]
cursor-theme=invisible
background-color=0xff$background
panel-position=none
animation=none
close-animation=none
startup-animation=none
focus-animation=none
locking=false
EOF

# The viewer on plain X first: the look the Wayland window must have.
start_viewer "$WORK/pictures"
viewer=$(wait_window "Picture Viewer")
[ "$(window_size "$viewer")" = 564x410 ] || fail "the X11 window is $(window_size "$viewer")"
wait_count "$viewer" "$out-x11.png" 000080 560x20+2+2 5000 100000
# Only its look counts here: it is stopped, not closed.
stop_viewer
wait_exit "$VIEWER_PID" >/dev/null
VIEWER_PID=

# start_weston SCALE WIDTH HEIGHT: a compositor on the X display, its output WIDTH x HEIGHT
# in points; returns when its desktop is drawn and its pointer follows ours. WESTON_WINDOW
# is its X window. Its protocol traffic goes to its log.
start_weston() {
  local attempt
  for attempt in 1 2 3; do
    launch_weston "$@" && return 0
    stop_weston
    mv "$out-weston-$1.log" "$out-weston-$1-try$attempt.log"
  done
  fail "weston's pointer does not follow the X pointer (see $out-weston-$1-try*.log)"
}

launch_weston() {
  local socket=lumora-wayland-$1 scale=$1
  xdotool mousemove 1919 1199
  XDG_RUNTIME_DIR=$WORK/runtime XCURSOR_PATH=$WORK/cursors weston --backend=x11-backend.so --use-pixman \
    --socket=$socket --config="$WORK/weston.ini" --idle-time=0 --scale="$1" --width="$2" --height="$3" \
    --debug --logger-scopes=log,proto >"$out-weston-$1.log" 2>&1 &
  WESTON_PID=$!
  local deadline=$((SECONDS + 20))
  WESTON_WINDOW=
  until [ -n "$WESTON_WINDOW" ] && [ "$(pixel_at_root 10 10)" = $background ]; do
    [ $SECONDS -lt $deadline ] || fail "weston did not start (see $out-weston-$1.log)"
    kill -0 $WESTON_PID 2>/dev/null || fail "weston ended: $(tail -3 "$out-weston-$1.log")"
    WESTON_WINDOW=$(xdotool search --class "^Weston Compositor$" 2>/dev/null | head -1 || true)
    sleep 0.1
  done
  # Weston's X11 back end takes keys only while its window has the X focus.
  xdotool windowfocus "$WESTON_WINDOW"
  export WAYLAND_DISPLAY=$socket
  # Weston's X11 back end moves its pointer by the X pointer's moves, not to its place, and
  # on an output of scale 2 it now and then starts out of step. Its pointer stops at its
  # output's edges, so a sweep from the far corner to the near one brings the two to the
  # same place; after that the parked pointer must reach its desktop where it was put.
  xdotool mousemove $((${OUTPUT_SIZE%x*} - 1)) $((${OUTPUT_SIZE#*x} - 1))
  sleep 0.05
  xdotool mousemove 0 0
  sleep 0.05
  park_pointer
  local x y
  x=$(awk -v p="${OUTPUT_SIZE%x*}" -v s="$scale" 'BEGIN { printf "%.6f", (p - 1) / s }')
  y=$(awk -v p="${OUTPUT_SIZE#*x}" -v s="$scale" 'BEGIN { printf "%.6f", (p - 1) / s }')
  deadline=$((SECONDS + 3))
  until grep -q "wl_pointer@[0-9]*\.\(motion([0-9]*\|enter([0-9]*, wl_surface@[0-9]*\), $x, $y)" "$out-weston-$1.log"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

stop_weston() {
  kill "$WESTON_PID" 2>/dev/null || true
  wait "$WESTON_PID" 2>/dev/null || true
  WESTON_PID=
}
on_exit '[ -n "${WESTON_PID:-}" ] && kill $WESTON_PID 2>/dev/null'
on_exit '[ -n "${PROBE_PID:-}" ] && kill $PROBE_PID 2>/dev/null'

pixel_at_root() {
  import -window root -crop "1x1+$1+$2" "$out-probe.png" 2>/dev/null && pixel "$out-probe.png" 0 0
}

# start_wayland_viewer: the viewer with no X display at all, its protocol log in $out-protocol.log.
start_wayland_viewer() {
  unset DISPLAY
  export XDG_RUNTIME_DIR=$WORK/runtime WAYLAND_DEBUG=client
  start_viewer "$WORK/pictures" 2>"$out-protocol.log"
  unset WAYLAND_DEBUG
  export DISPLAY=$xdisplay
}

# find_window FILE W H: waits until the screen holds a window of W x H on the desktop; sets
# WX, WY to its corner. The pointer stays parked meanwhile.
find_window() {
  local deadline=$((SECONDS + 15)) box=
  while [ $SECONDS -lt $deadline ]; do
    import -window root "$1" 2>/dev/null &&
      box=$(/usr/bin/convert "$1" -crop "$((${OUTPUT_SIZE%x*} - 1))x$((${OUTPUT_SIZE#*x} - 1))+0+0" +repage -fill white +opaque "#$background" \
        -fill black -opaque "#$background" -trim -format '%wx%h%O' info: 2>/dev/null) &&
      [ "${box%%+*}" = "$2x$3" ] && break
    sleep 0.1
  done
  [ "${box%%+*}" = "$2x$3" ] || fail "no $2 x $3 window on the desktop, only ${box:-nothing} (see $1)"
  WX=$(echo "$box" | cut -d+ -f2)
  WY=$(echo "$box" | cut -d+ -f3)
}

# wait_screen_count FILE RRGGBB GEOMETRY MIN MAX: like wait_count, on the whole screen.
wait_screen_count() {
  local deadline=$((SECONDS + 10)) n=
  while [ $SECONDS -lt $deadline ]; do
    if import -window root "$1" 2>/dev/null; then
      n=$(count_colour "$1" "$2" "$3")
      [ "$n" -ge "$4" ] && [ "$n" -le "$5" ] && return 0
    fi
    sleep 0.1
  done
  fail "$n pixels of $2 in $3, not $4 to $5 (see $1)"
}

# click_screen X Y: a left click at a point of the screen.
click_screen() {
  xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool click 1
}

# park_pointer: the pointer to the output's last pixel, which a window that weston places
# never covers (it keeps new windows whole on the output).
park_pointer() {
  xdotool mousemove $((${OUTPUT_SIZE%x*} - 1)) $((${OUTPUT_SIZE#*x} - 1))
}

# check_popups SCALE: the backend's pop-ups through lumora-popup-probe (its commands are
# in tools/popup-probe.cpp), whose sizes and places are device pixels on every output: a
# menu, a submenu standing out of the owner and a tip, each where its anchor puts it; keys
# stay with the owner, a click on a pop-up is the pop-up's (the owner's while it holds the
# mouse), and hiding the menu takes its submenu and tip with it, all without a protocol
# error.
check_popups() {
  local fifo=$WORK/probe-in log=$out-probe-$1.log shot=$out-popups-$1.png line
  rm -f "$fifo"
  mkfifo "$fifo"
  (unset DISPLAY; XDG_RUNTIME_DIR=$WORK/runtime exec "$LUMORA_BUILD/tools/lumora-popup-probe" <"$fifo" >"$log" 2>&1) &
  PROBE_PID=$!
  exec 7>"$fifo"
  find_window "$out-probe-$1.png" 250 300
  probe() { echo "$1" >&7; }
  # wait_line PATTERN: the probe's first line that matches, once it has written it.
  wait_line() {
    local deadline=$((SECONDS + 10))
    until grep -q "$1" "$log"; do
      [ $SECONDS -lt $deadline ] || fail "the probe never wrote '$1' (see $log)"
      kill -0 $PROBE_PID 2>/dev/null || fail "the probe ended: $(tail -3 "$log")"
      sleep 0.05
    done
    grep -m1 "$1" "$log"
  }
  local owner
  owner=$(wait_line '^owner ' | cut -d' ' -f2)
  probe menu
  wait_line '^shown menu ' >/dev/null
  probe submenu
  wait_line '^shown submenu ' >/dev/null
  probe tip
  # Each at its anchor's bottom-left corner and at its size, the later above the earlier:
  # the menu shows all but the tip and the submenu's 4 x 100 over it.
  local name colour x y w h seen
  while read -r name colour x y w h seen; do
    line=$(wait_line "^shown $name ")
    [ "$(echo "$line" | cut -d' ' -f4-)" = "$x $y" ] || fail "$name: $line, not at $x $y"
    wait_screen_count "$shot" "$colour" "${w}x$h+$((WX + x))+$((WY + y))" "$seen" "$seen"
  done <<EOF2
menu ffff00 20 58 150 200 28400
submenu 00ffff 166 78 150 100 15000
tip ff00ff 100 102 60 20 1200
EOF2
  # The submenu stands out of the owner (250 wide), whole.
  [ "$(count_colour "$shot" 00ffff "66x100+$((WX + 250))+$((WY + 78))")" = 6600 ] ||
    fail "the submenu is cut at the owner's edge (see $shot)"
  xdotool key a
  [ "$(wait_line '^key ' | cut -d' ' -f2-)" = "$owner 65" ] || fail "a key went elsewhere than the owner (see $log)"
  local submenu
  submenu=$(wait_line '^shown submenu ' | cut -d' ' -f3)
  click_screen $((WX + 210)) $((WY + 124))
  [ "$(wait_line '^down ' | cut -d' ' -f2-)" = "$submenu 44 46" ] ||
    fail "a click on the submenu came as $(wait_line '^down ') (see $log)"
  # While the owner holds the mouse, a click on its pop-up is the owner's, where it fell.
  probe capture
  wait_line '^captured' >/dev/null
  click_screen $((WX + 212)) $((WY + 130))
  [ "$(wait_line "^down $owner " | cut -d' ' -f3-)" = "212 130" ] ||
    fail "a click on the submenu while the owner held the mouse came as $(grep '^down' "$log" | tail -1)"
  park_pointer
  probe hide-menu
  wait_line '^hidden menu' >/dev/null
  wait_screen_count "$out-popups-hidden-$1.png" ffff00 "250x300+$WX+$WY" 0 0
  [ "$(count_colour "$out-popups-hidden-$1.png" 00ffff "400x300+$WX+$WY")" = 0 ] ||
    fail "the submenu outlived its menu (see $out-popups-hidden-$1.png)"
  probe quit
  exec 7>&-
  local rc=0
  wait $PROBE_PID || rc=$?
  [ "$rc" = 0 ] || fail "the probe ended with $rc: $(tail -3 "$log")"
}

# --- An ordinary output ---
OUTPUT_SIZE=800x600
start_weston 1 800 600
start_wayland_viewer
find_window "$out-first.png" 564 410
grep -q 'xdg_toplevel@[0-9]*\.set_title("Picture Viewer")' "$out-protocol.log" ||
  fail "the window is not titled \"Picture Viewer\" over the protocol (see $out-protocol.log)"
# Nothing but the protocol log on standard error: no complaint from a library on the way.
! grep -v '^\[' "$out-protocol.log" || fail "the viewer wrote to standard error (see $out-protocol.log)"

# The first frame is the X11 one, pixel for pixel, but for the folder tree, whose
# neighbours in the temporary folder may come and go between the two runs.
/usr/bin/convert "$out-first.png" -crop "564x410+$WX+$WY" +repage "$out-first-window.png"
for region in 564x88+0+0 424x322+140+88; do
  differ=$(/usr/bin/compare -metric AE "$out-x11.png[$region]" "$out-first-window.png[$region]" null: 2>&1 || true)
  [ "$differ" = 0 ] || fail "$differ pixels of $region differ from the X11 window (see $out-first-window.png, $out-x11.png)"
done

# A click on the list's first row shows green.bmp; the Down key then shows red.bmp.
click_screen $((WX + 180)) $((WY + 97))
wait_screen_count "$out-click.png" 00ff00 "300x276+$((WX + 262))+$((WY + 87))" 1200 1200
xdotool key Down
wait_screen_count "$out-key.png" ff0000 "300x276+$((WX + 262))+$((WY + 87))" 1200 1200

# drag_screen X1 Y1 X2 Y2: the left button pressed at one point of the screen and let go
# at another. The compositor's move or resize starts when the viewer asks for it, after it
# has seen the press; until then the pointer waits.
drag_screen() {
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.4
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
  sleep 0.1
  xdotool mousemove "$3" "$4"
  sleep 0.1
  xdotool mouseup 1
  park_pointer
}

# The menus and tips are pop-ups of the window: Options drops down below its title, over the
# tree and the list, and its Zoom item stretches the red picture over the pane.
click_screen $((WX + 56)) $((WY + 33))
wait_screen_count "$out-menu.png" c0c0c0 "120x110+$((WX + 40))+$((WY + 50))" 9000 13200
click_screen $((WX + 98)) $((WY + 153))
wait_screen_count "$out-zoom.png" ff0000 "290x270+$((WX + 262))+$((WY + 88))" 60000 78300
# The tool tip too: the pointer resting on the help button shows "Help" below it.
xdotool mousemove $((WX + 139)) $((WY + 50))
sleep 0.05
xdotool mousemove $((WX + 139)) $((WY + 54))
wait_screen_count "$out-tip.png" ffffe1 "200x60+$((WX + 100))+$((WY + 60))" 150 2000
park_pointer

# A drag on the caption is the compositor's move: the window follows the pointer, towards
# the middle of the output so that it stays whole on it.
x0=$WX y0=$WY
dx=$([ "$WX" -gt 118 ] && echo -60 || echo 60)
dy=$([ "$WY" -gt 95 ] && echo -40 || echo 40)
drag_screen $((WX + 200)) $((WY + 10)) $((WX + 200 + dx)) $((WY + 10 + dy))
find_window "$out-moved.png" 564 410
[ "$WX,$WY" = "$((x0 + dx)),$((y0 + dy))" ] || fail "the window moved from $x0,$y0 to $WX,$WY, not by $dx,$dy"

# So is a drag on the frame's corner a resize: the window takes the size the compositor
# gives it, and draws itself anew at that size.
drag_screen $((WX + 562)) $((WY + 408)) $((WX + 522)) $((WY + 378))
find_window "$out-resized.png" 524 380
# Its close box is where the narrower window has it.
WIDTH=524

# The close box still ends it with 0.
click_screen $((WX + WIDTH - 11)) $((WY + 12))
[ "$(wait_exit "$VIEWER_PID")" = 0 ] || fail "the viewer did not end with 0"
VIEWER_PID=
check_popups 1

# A screen reader on Wayland: over AT-SPI the viewer is what it is on X11 (accessibility_check.py
# without the places on the screen, which Wayland does not tell clients): its tree, the
# events of the keys that move through it, a key the screen reader keeps, a message box.
start_accessibility_bus
mkdir -p "$WORK/a11y/old"
/usr/bin/convert -size 30x20 xc:'#0000ff' BMP3:"$WORK/a11y/blue.bmp"
/usr/bin/convert -size 40x30 xc:'#00ff00' BMP3:"$WORK/a11y/green.bmp"
printf 'BM this is not a bitmap at all, only its first two letters are' >"$WORK/a11y/bad.bmp"
unset DISPLAY
export XDG_RUNTIME_DIR=$WORK/runtime
start_viewer "$WORK/a11y"
export DISPLAY=$xdisplay
find_window "$out-a11y.png" 564 410
timeout 120 /usr/bin/python3 "$here/accessibility_check.py" "c:$(echo "$WORK/a11y" | tr / '\\' | tr 'A-Z' 'a-z')" wayland ||
  fail "the accessibility check on Wayland failed"
# Weston gives the keyboard back to no window when the About box is hidden: the close box ends it.
click_screen $((WX + 553)) $((WY + 12))
[ "$(wait_exit "$VIEWER_PID")" = 0 ] || fail "the viewer did not end with 0 after the accessibility check"
VIEWER_PID=
stop_weston

# --- An output of scale 2 ---
OUTPUT_SIZE=1280x960
start_weston 2 640 480
start_wayland_viewer
find_window "$out-scale2.png" 1128 820
/usr/bin/convert "$out-scale2.png" -crop "1128x820+$WX+$WY" +repage "$out-scale2-window.png"
# The frame, each of the caption's boxes and the glyphs of two tool bar buttons are whole
# 2 x 2 blocks: drawn at their stored size, then doubled, not smoothed by the compositor.
# Layout scales by the ratio of text heights, so a control may start on an odd pixel: its
# blocks may start there too.
in_blocks() {
  local w=${1%%x*} rest=${1#*x} h x y phase differ
  h=${rest%%+*}; rest=${rest#*+}; x=${rest%%+*}; y=${rest#*+}
  for phase in "0 0" "1 0" "0 1" "1 1"; do
    set -- $phase
    /usr/bin/convert "$out-scale2-window.png" -crop "${w}x${h}+$((x + $1))+$((y + $2))" +repage "$out-scale2-part.png"
    /usr/bin/convert "$out-scale2-part.png" -sample 50% -sample 200% "$out-scale2-blocks.png"
    differ=$(/usr/bin/compare -metric AE "$out-scale2-part.png" "$out-scale2-blocks.png" null: 2>&1 || true)
    [ "$differ" = 0 ] && return 0
  done
  return 1
}
for region in 8x760+0+40 32x28+1018+12 32x28+1050+12 32x28+1082+12 30x30+30+92 32x30+262+94; do
  in_blocks $region || fail "$region is not drawn in 2 x 2 blocks (see $out-scale2-window.png)"
done
# The pointer is in points on the compositor's side and in device pixels on ours: a click
# at the list's first row (device 340, 190) must land there.
click_screen $((WX + 340)) $((WY + 190))
wait_screen_count "$out-scale2-click.png" 00ff00 "600x600+$((WX + 520))+$((WY + 170))" 1200 1200
click_screen $((WX + 1100)) $((WY + 26))
[ "$(wait_exit "$VIEWER_PID")" = 0 ] || fail "the viewer did not end with 0 on the scale 2 output"
VIEWER_PID=
check_popups 2
stop_weston
echo "wayland: ok"
