#!/usr/bin/env bash
# The viewer on the accessibility bus: a session bus and the AT-SPI bus of this test's own,
# accessibility switched on as the desktop does it, then pyatspi (accessibility_check.py)
# walks the viewer's tree, drives it and listens to its events. Also: NO_AT_BRIDGE=1 keeps
# it off the bus; with accessibility off, or no session bus, nothing of the bridge is
# loaded; switched on while it runs, it joins.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
start_accessibility_bus

mkdir -p "$WORK/pictures/old"
/usr/bin/convert -size 30x20 xc:'#0000ff' BMP3:"$WORK/pictures/blue.bmp"
/usr/bin/convert -size 40x30 xc:'#00ff00' BMP3:"$WORK/pictures/green.bmp"
printf 'BM this is not a bitmap at all, only its first two letters are' >"$WORK/pictures/bad.bmp"
dos_folder="c:$(echo "$WORK/pictures" | tr / '\\' | tr 'A-Z' 'a-z')"

start_viewer "$WORK/pictures"
viewer=$(wait_window "Picture Viewer")
timeout 120 /usr/bin/python3 "$here/accessibility_check.py" "$dos_folder" "$viewer" || fail "the accessibility check failed"
# The help window may cover the viewer: the keyboard ends it.
xdotool windowraise "$viewer" windowfocus --sync "$viewer" 2>/dev/null || true
sleep 0.2
xdotool key --clearmodifiers alt+x
[ "$(wait_exit "$VIEWER_PID")" = 0 ] || fail "the viewer did not end with 0 after the check"
VIEWER_PID=

# NO_AT_BRIDGE=1: the viewer runs and stays off the bus.
list_apps() {
  /usr/bin/python3 -c 'import pyatspi; d = pyatspi.Registry.getDesktop(0); print("\n".join(str(d.getChildAtIndex(i).name) for i in range(d.childCount) if d.getChildAtIndex(i)))'
}
(cd "$WORK/pictures" && NO_AT_BRIDGE=1 exec "$LUMORA_BUILD/src/app/lumora") &
VIEWER_PID=$!
viewer=$(wait_window "Picture Viewer")
sleep 1
! list_apps | grep -qx 'Picture Viewer' || fail "with NO_AT_BRIDGE=1 the viewer is on the bus"
close_box "$viewer"
[ "$(wait_exit "$VIEWER_PID")" = 0 ] || fail "the viewer did not end with NO_AT_BRIDGE=1"
VIEWER_PID=

# Accessibility off on the desktop: nothing of the bridge is loaded. Switched on while the
# viewer runs (a screen reader started later), the viewer joins the bus.
set_accessibility false
start_viewer "$WORK/pictures"
viewer=$(wait_window "Picture Viewer")
sleep 1
! list_apps | grep -qx 'Picture Viewer' || fail "with accessibility off the viewer is on the bus"
grep -q 'lumora-a11y' "/proc/$VIEWER_PID/maps" || fail "with a session bus the accessibility module is not there to watch"
! grep -q 'atk-bridge' "/proc/$VIEWER_PID/maps" || fail "with accessibility off the bridge is loaded"
set_accessibility true
deadline=$((SECONDS + 10))
until list_apps | grep -qx 'Picture Viewer'; do
  [ $SECONDS -lt $deadline ] || fail "switched on later, the viewer did not join the bus"
  sleep 0.1
done
close_box "$viewer"
[ "$(wait_exit "$VIEWER_PID")" = 0 ] || fail "the viewer did not end after joining the bus late"
VIEWER_PID=

# No session bus at all: nothing of accessibility is even loaded.
(cd "$WORK/pictures" && exec env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$WORK/empty" "$LUMORA_BUILD/src/app/lumora") &
VIEWER_PID=$!
viewer=$(wait_window "Picture Viewer")
! grep -q 'lumora-a11y\|libatk\|libatspi' "/proc/$VIEWER_PID/maps" || fail "the accessibility module is loaded with no session bus"
close_box "$viewer"
[ "$(wait_exit "$VIEWER_PID")" = 0 ] || fail "the viewer did not end without a session bus"
VIEWER_PID=
echo "accessibility: ok"
