# Helpers for the end-to-end tests: start the viewer, find its window, look at the screen.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

# A fresh folder for the test's pictures, removed at exit.
make_workdir() {
  WORK=$(mktemp -d)
  trap 'stop_viewer; rm -rf "$WORK"' EXIT
}

# start_viewer DIR: the real program, started in DIR, with its pid in VIEWER_PID.
# A small keeper shell is the viewer's parent and writes its exit status to a file, so
# wait_exit can read it from inside $(...), where `wait` knows no child.
start_viewer() {
  local status
  status=$(mktemp -d)
  (
    cd "$1" || exit 1
    "$LUMORA_BUILD/src/app/lumora" &
    echo $! >"$status/pid"
    rc=0
    wait $! || rc=$?
    echo "$rc" >"$status/rc.tmp" && mv "$status/rc.tmp" "$status/rc"
  ) &
  local deadline=$((SECONDS + 10))
  until [ -s "$status/pid" ]; do
    [ $SECONDS -lt $deadline ] || fail "the viewer did not start"
    sleep 0.01
  done
  VIEWER_PID=$(cat "$status/pid")
  eval "VIEWER_STATUS_$VIEWER_PID=\$status"
}

stop_viewer() {
  [ -n "${VIEWER_PID:-}" ] && kill "$VIEWER_PID" 2>/dev/null || true
}

# wait_window TITLE [SECONDS]: prints the id of the first visible window so titled.
wait_window() {
  local deadline=$((SECONDS + ${2:-10})) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  fail "no window titled '$1'"
}

# window_size ID: prints WIDTHxHEIGHT.
window_size() {
  xdotool getwindowgeometry "$1" | awk '/Geometry/ {print $2}'
}

# window_origin ID: sets WX and WY to the window's top-left corner on the screen.
window_origin() {
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y)=' | sed 's/^/W/')"
}

# click_at ID X Y: a left click at window coordinates.
click_at() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.2
}

# shot ID FILE: a screenshot of the window.
shot() {
  import -window "$1" "$2"
}

# pixel FILE X Y: prints the colour at a point as rrggbb.
pixel() {
  /usr/bin/convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6 | tr 'A-F' 'a-f'
}

# count_colour FILE RRGGBB [GEOMETRY]: how many pixels of a region have that colour.
count_colour() {
  local crop=${3:+-crop $3 +repage}
  # Black is the colour the others are painted, so it is counted as the negative of the rest.
  if [ "$2" = 000000 ]; then
    /usr/bin/convert "$1" $crop -fill white +opaque "#000000" -negate -format '%[fx:round(mean*w*h)]' info:
    return
  fi
  /usr/bin/convert "$1" $crop -fill black +opaque "#$2" -fill white -opaque "#$2" \
    -format '%[fx:round(mean*w*h)]' info:
}

# wait_exit PID [SECONDS]: the exit code of the viewer, or a failure if it does not end.
wait_exit() {
  local deadline=$((SECONDS + ${2:-10})) status
  eval "status=\${VIEWER_STATUS_$1:-}"
  if [ -n "$status" ]; then
    until [ -f "$status/rc" ]; do
      [ $SECONDS -lt $deadline ] || fail "the viewer did not end"
      sleep 0.05
    done
    cat "$status/rc"
    rm -rf "$status"
    return 0
  fi
  while kill -0 "$1" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the viewer did not end"
    sleep 0.05
  done
  local rc=0
  wait "$1" || rc=$?
  echo "$rc"
}

# wait_pixel ID FILE X Y RRGGBB [SECONDS]: shoots the window into FILE until the point has
# that colour; a repaint can lag behind the input that asked for it.
wait_pixel() {
  local deadline=$((SECONDS + ${6:-10})) got=
  while [ $SECONDS -lt $deadline ]; do
    shot "$1" "$2" 2>/dev/null && got=$(pixel "$2" "$3" "$4") && [ "$got" = "$5" ] && return 0
    sleep 0.1
  done
  fail "pixel $3,$4 is $got, not $5 (see $2)"
}

# wait_count ID FILE RRGGBB GEOMETRY MIN MAX [SECONDS]: shoots the window into FILE until
# the region holds between MIN and MAX pixels of the colour.
wait_count() {
  local deadline=$((SECONDS + ${7:-10})) n=
  while [ $SECONDS -lt $deadline ]; do
    if shot "$1" "$2" 2>/dev/null; then
      n=$(count_colour "$2" "$3" "$4")
      [ "$n" -ge "$5" ] && [ "$n" -le "$6" ] && return 0
    fi
    sleep 0.1
  done
  fail "$n pixels of $3 in $4, not $5 to $6 (see $2)"
}

# close_box ID: a click on the close box of the caption the viewer draws itself.
close_box() {
  local size
  size=$(window_size "$1")
  click_at "$1" $((${size%x*} - 11)) 12
}

# first_row FILE RRGGBB GEOMETRY: the screen row (in the file) where the colour first shows
# inside the region, or nothing.
first_row() {
  local oy=${3##*+}
  # awk reads to the end, so convert never dies of a closed pipe.
  /usr/bin/convert "$1" -crop "$3" +repage txt:- |
    awk -v c="#$2" -v oy="$oy" 'tolower($0) ~ c && !done { split($1, p, /[,:]/); print p[2] + oy; done = 1 }'
}

# drag ID X1 Y1 X2 Y2: the left button held from one window point to another, in steps.
drag() {
  xdotool mousemove --window "$1" "$2" "$3" mousedown 1
  sleep 0.1
  xdotool mousemove --window "$1" $((($2 + $4) / 2)) $((($3 + $5) / 2))
  sleep 0.1
  xdotool mousemove --window "$1" "$4" "$5"
  sleep 0.1
  xdotool mouseup 1
  sleep 0.2
}

# start_display DPI: a private Xvfb of that density for this test alone, on a display
# number of its own; DISPLAY points at it and it ends with the test.
start_display() {
  local n
  for n in $(seq 141 190); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
  Xvfb ":$n" -screen 0 1920x1200x24 -nolisten tcp -dpi "$1" >/dev/null 2>&1 &
  DISPLAY_PID=$!
  export DISPLAY=":$n"
  local previous
  previous=$(trap -p EXIT | sed "s/^trap -- '\(.*\)' EXIT\$/\1/")
  # shellcheck disable=SC2064
  trap "${previous:+$previous; }kill $DISPLAY_PID 2>/dev/null || true" EXIT
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.05; done
  fail "Xvfb at $1 dpi did not start"
}

# start_window_manager: openbox on the test's display, ready before it returns and ended
# with the test. Its own configuration folder, so no user's settings change what it does.
start_window_manager() {
  local home
  home=$(mktemp -d)
  XDG_CONFIG_HOME=$home XDG_CACHE_HOME=$home openbox --sm-disable >"$home/log" 2>&1 &
  WM_PID=$!
  local previous
  previous=$(trap -p EXIT | sed "s/^trap -- '\(.*\)' EXIT\$/\1/")
  # shellcheck disable=SC2064
  trap "${previous:+$previous; }kill $WM_PID 2>/dev/null || true; rm -rf '$home'" EXIT
  local deadline=$((SECONDS + 10))
  # A window manager names its check window on the root once it manages the screen.
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$WM_PID" 2>/dev/null || fail "openbox did not start: $(cat "$home/log")"
    [ $SECONDS -lt $deadline ] || fail "openbox did not take the screen"
    sleep 0.05
  done
}
