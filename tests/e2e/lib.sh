# Helpers for the end-to-end tests: start the viewer, find its window, look at the screen.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

# on_exit COMMAND: runs COMMAND when the test ends, before the commands given earlier (a
# test's own `trap ... EXIT` replaces them all).
EXIT_STEPS=()
run_exit_steps() {
  local i
  for ((i = ${#EXIT_STEPS[@]} - 1; i >= 0; i--)); do eval "${EXIT_STEPS[i]}" || true; done
}
on_exit() {
  EXIT_STEPS+=("$1")
  trap run_exit_steps EXIT
}

# A fresh folder for the test's pictures, removed at exit.
make_workdir() {
  WORK=$(mktemp -d)
  on_exit 'stop_viewer; rm -rf "$WORK"'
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

# shot ID FILE: what the screen shows where the window is, with its drop-down menus and
# tips over it (they are windows of their own, which a grab of the window alone misses).
shot() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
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
  local number
  number=$(mktemp)
  # The server takes a free display number itself, so two tests starting at once never
  # share one, and writes it down once it takes connections.
  # -noreset, as in run: no start-over that turns a connecting program away.
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset -dpi "$1" 3>"$number" >/dev/null 2>&1 &
  DISPLAY_PID=$!
  on_exit "kill $DISPLAY_PID 2>/dev/null"
  for _ in $(seq 200); do [ -s "$number" ] && break; sleep 0.05; done
  [ -s "$number" ] || fail "Xvfb at $1 dpi did not start"
  export DISPLAY=":$(head -1 "$number")"
  rm -f "$number"
}

# start_window_manager [RC_XML]: openbox on the test's display, ready before it returns and
# ended with the test. Its own configuration folder, so no user's settings change what it
# does; with RC_XML, that configuration instead of openbox's own defaults.
start_window_manager() {
  local home config=()
  home=$(mktemp -d)
  [ -n "${1:-}" ] && config=(--config-file "$1")
  XDG_CONFIG_HOME=$home XDG_CACHE_HOME=$home openbox --sm-disable "${config[@]}" >"$home/log" 2>&1 &
  WM_PID=$!
  on_exit "kill $WM_PID 2>/dev/null; rm -rf '$home'"
  local deadline=$((SECONDS + 10))
  # A window manager names its check window on the root once it manages the screen; the
  # server keeps the root's properties from test to test, so the window must exist too.
  wm_check() {
    local id
    id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$id" ] && xprop -id "$id" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
  }
  until wm_check; do
    kill -0 "$WM_PID" 2>/dev/null || fail "openbox did not start: $(cat "$home/log")"
    [ $SECONDS -lt $deadline ] || fail "openbox did not take the screen"
    sleep 0.05
  done
}

# use_private_help: the help socket in a runtime folder of the test's own and the engine's
# trace (LUMORA_HELP_TRACE) in the test's folder, so the engine is this test's alone; it is
# stopped at exit, before the folder goes. Call after make_workdir.
use_private_help() {
  export XDG_RUNTIME_DIR=$WORK/run
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  export LUMORA_HELP_TRACE=$WORK/help-trace
  on_exit stop_help_engine
}


# help_engine_pid [TRACE]: the pid of the last engine the trace saw start.
help_engine_pid() { sed -n 's/^started pid=//p' "${1:-$LUMORA_HELP_TRACE}" 2>/dev/null | tail -1; }

# stop_help_engine [TRACE]: ends that engine, stopped or not.
stop_help_engine() {
  local p
  p=$(help_engine_pid "${1:-$LUMORA_HELP_TRACE}")
  [ -n "$p" ] && { kill -CONT "$p"; kill "$p"; } 2>/dev/null || true
}

# wait_trace PATTERN [TRACE]: waits until the engine has written a line matching PATTERN.
wait_trace() {
  local trace=${2:-$LUMORA_HELP_TRACE} deadline=$((SECONDS + 10))
  until grep -q -- "$1" "$trace" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || { cat "$trace" 2>/dev/null; fail "the help engine never logged '$1'"; }
    sleep 0.05
  done
}

# wait_trace_count PATTERN N [TRACE]: waits until N lines of the trace match PATTERN.
wait_trace_count() {
  local trace=${3:-$LUMORA_HELP_TRACE} deadline=$((SECONDS + 10))
  until [ "$(grep -c -- "$1" "$trace" 2>/dev/null)" -ge "$2" ]; do
    [ $SECONDS -lt $deadline ] || { cat "$trace" 2>/dev/null; fail "the help engine logged '$1' fewer than $2 times"; }
    sleep 0.05
  done
}

# wait_process_gone PID WHAT: waits for a process to end, failing with WHAT after ten seconds.
wait_process_gone() {
  local deadline=$((SECONDS + 10))
  while kill -0 "$1" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "$2"
    sleep 0.05
  done
}

# start_accessibility_bus: a session bus of the test's own, under which the AT-SPI bus
# launcher, its bus and the registry start on demand; accessibility switched on as a
# desktop does when a screen reader starts. Its settings and sockets stay in $WORK; all of
# it ends with the test. Call after make_workdir.
start_accessibility_bus() {
  export HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/run XDG_CONFIG_HOME=$WORK/home/.config GSETTINGS_BACKEND=memory
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$WORK/bus.address" 4>"$WORK/bus.pid"
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(cat "$WORK/bus.address")
  SESSION_BUS_PID=$(cat "$WORK/bus.pid")
  on_exit stop_accessibility_bus
  set_accessibility true || fail "the accessibility bus launcher did not start"
}

# set_accessibility true|false: the desktop's accessibility setting.
set_accessibility() {
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<$1>" >/dev/null
}

stop_accessibility_bus() {
  # The launcher, its bus and the registry descend from the session bus. Deepest first,
  # each reaped by its parent before the parent goes, so none is left to a process that
  # does not reap.
  descendants() {
    local child
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
      descendants "$child"
      echo "$child"
    done
  }
  local p
  for p in $(descendants "$SESSION_BUS_PID") "$SESSION_BUS_PID"; do
    kill "$p" 2>/dev/null || continue
    for _ in $(seq 50); do
      kill -0 "$p" 2>/dev/null || break
      sleep 0.02
    done
  done
}
