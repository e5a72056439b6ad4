#!/usr/bin/env bash
# Options > Zoom, chosen with the mouse, stretches the picture over the whole pane; Ctrl+T
# hides the tool bar and the pane grows into its place.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
mkdir "$WORK/pictures"
# Left half red, right half blue, so a stretch shows as two halves of the pane.
/usr/bin/convert -size 20x30 xc:'#ff0000' xc:'#0000ff' +append BMP3:"$WORK/pictures/halves.bmp"
start_viewer "$WORK/pictures"
viewer=$(wait_window "Picture Viewer")
out=$E2E_OUT/menu

click_at "$viewer" 180 97
wait_count "$viewer" "$out-natural.png" ff0000 300x276+262+87 600 600
[ "$(count_colour "$out-natural.png" 0000ff 300x276+262+87)" = 600 ] || fail "the blue half is not drawn"

# The Options title, then Zoom: the last item of the drop-down.
click_at "$viewer" 56 32
# The drop-down's black right edge runs down column 164.
wait_count "$viewer" "$out-dropdown.png" 000000 1x110+164+45 110 110
[ "$(count_colour "$out-dropdown.png" 000000 90x12+50+148)" -gt 15 ] || fail "no Zoom item in the drop-down"
click_at "$viewer" 70 154
# The pane's visible area is 296 x 276 from 262,88: 148 columns of each colour.
wait_count "$viewer" "$out-zoom.png" ff0000 296x276+262+88 40848 40848
[ "$(count_colour "$out-zoom.png" 0000ff 296x276+262+88)" = 40848 ] || fail "the blue half does not fill its side"
[ "$(pixel "$out-zoom.png" 409 363)$(pixel "$out-zoom.png" 410 88)" = ff00000000ff ] ||
  fail "the halves do not meet in the middle of the pane"
[ "$(count_colour "$out-zoom.png" 000000 1x110+164+45)" -lt 110 ] || fail "the drop-down is still open"

# Ctrl+T: no tool bar, so the pane reaches 24 pixels higher and the picture follows.
xdotool key --clearmodifiers ctrl+t
wait_count "$viewer" "$out-notoolbar.png" ff0000 296x300+262+64 44400 44400
[ "$(count_colour "$out-notoolbar.png" 0000ff 296x300+262+64)" = 44400 ] || fail "the blue half did not grow"
# The tool bar's yellow Help glyph is gone; the size bar's blue captions took its place.
[ "$(count_colour "$out-zoom.png" ffff00 20x20+125+44)" -gt 20 ] || fail "no Help glyph before Ctrl+T"
[ "$(count_colour "$out-notoolbar.png" ffff00 150x20+0+42)" = 0 ] || fail "the tool bar is still drawn"
[ "$(count_colour "$out-notoolbar.png" 0000ff 100x20+0+42)" -gt 20 ] || fail "the size bar did not move up"

xdotool key --clearmodifiers alt+x
rc=$(wait_exit "$VIEWER_PID")
[ "$rc" = 0 ] || fail "the viewer ended with $rc"
VIEWER_PID=
echo "menu: ok"
