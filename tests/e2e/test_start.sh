#!/usr/bin/env bash
# The viewer starts in a folder of pictures at 564 x 410, draws the bitmap clicked in its
# list at the pane's top-left corner on button-face grey, and its close box ends it with 0.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
mkdir "$WORK/pictures"
/usr/bin/convert -size 100x80 xc:'#ff0000' BMP3:"$WORK/pictures/red.bmp"
/usr/bin/convert -size 40x30 xc:'#00ff00' BMP3:"$WORK/pictures/green.bmp"

start_viewer "$WORK/pictures"
viewer=$(wait_window "Picture Viewer")
[ "$(window_size "$viewer")" = 564x410 ] || fail "window is $(window_size "$viewer")"
out=$E2E_OUT/start

# Nothing selected yet: the pane is empty grey.
wait_count "$viewer" "$out-empty.png" c0c0c0 290x270+262+90 78300 78300

# Rows of 16 from the list's top (88): green.bmp, then red.bmp.
click_at "$viewer" 180 113
wait_count "$viewer" "$out-red.png" ff0000 300x276+262+87 8000 8000
[ "$(pixel "$out-red.png" 262 88)" = ff0000 ] || fail "the picture is not at the pane's corner"
[ "$(pixel "$out-red.png" 361 167)" = ff0000 ] || fail "the picture is not 100 x 80"
[ "$(pixel "$out-red.png" 362 167)" = c0c0c0 ] || fail "the pane right of the picture is not grey"
[ "$(pixel "$out-red.png" 262 168)" = c0c0c0 ] || fail "the pane below the picture is not grey"
# The chosen row is highlighted in navy.
[ "$(count_colour "$out-red.png" 000080 110x14+143+106)" -gt 600 ] || fail "red.bmp's row is not highlighted"

# Another row replaces the picture.
click_at "$viewer" 180 97
wait_count "$viewer" "$out-green.png" 00ff00 300x276+262+87 1200 1200
[ "$(count_colour "$out-green.png" ff0000 300x276+262+87)" = 0 ] || fail "the red picture is still shown"

close_box "$viewer"
rc=$(wait_exit "$VIEWER_PID")
VIEWER_PID=
[ "$rc" = 0 ] || fail "the viewer ended with $rc"
echo "start: ok"
