#!/usr/bin/env bash
# The desktop's scale setting, Xft.dpi in the root window's resources, sizes the window
# ahead of the screen's own 96 dpi: 144 dpi opens it at one and a half times (842 x 610).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
start_display 96
# The server drops the root's properties when its last client leaves, so a client stays
# connected while the viewer starts.
xprop -root -spy _LUMORA_KEEPER >/dev/null 2>&1 &
keeper=$!
on_exit "kill $keeper 2>/dev/null"
for _ in $(seq 100); do xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.antialias:\t1\nXft.dpi:\t144\n')" &&
  xprop -root RESOURCE_MANAGER | grep -q 'Xft.dpi' && break; sleep 0.05; done
xprop -root RESOURCE_MANAGER | grep -q 'Xft.dpi' || fail "the resources could not be set"
mkdir "$WORK/pictures"

start_viewer "$WORK/pictures"
viewer=$(wait_window "Picture Viewer")
[ "$(window_size "$viewer")" = 842x610 ] || fail "window is $(window_size "$viewer") at Xft.dpi 144"
echo "xft_dpi: ok"
