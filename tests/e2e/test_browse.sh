#!/usr/bin/env bash
# Dragging the size bar's first divider widens the folder tree and moves the list and the
# picture with it; a click on the parent folder's node lists that folder instead.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
mkdir "$WORK/pictures"
/usr/bin/convert -size 100x80 xc:'#ff0000' BMP3:"$WORK/pictures/a-red.bmp"
/usr/bin/convert -size 100x80 xc:'#ff0000' BMP3:"$WORK/pictures/b-red.bmp"
/usr/bin/convert -size 50x20 xc:'#0000ff' BMP3:"$WORK/blue.bmp"
start_viewer "$WORK/pictures"
viewer=$(wait_window "Picture Viewer")
out=$E2E_OUT/browse

# The list's left edge: a grey then a black column; the tree is 135 wide.
click_at "$viewer" 180 97
wait_count "$viewer" "$out-before.png" ff0000 300x276+262+87 8000 8000
[ "$(pixel "$out-before.png" 139 200)$(pixel "$out-before.png" 140 200)" = 808080000000 ] ||
  fail "the list's edge is not at 139"

# The first divider stands at 138 in the size bar; drag it 60 to the right.
drag "$viewer" 138 75 198 75
wait_pixel "$viewer" "$out-after.png" 200 200 000000
[ "$(pixel "$out-after.png" 199 200)" = 808080 ] || fail "the list's edge did not move to 199"
# Where the edge stood the tree now shows: its names may cross the column, but no longer
# a whole black line of it.
black=$(count_colour "$out-after.png" 000000 1x150+140+100)
[ "$black" -lt 150 ] || fail "the old list edge is still drawn"
[ "$(pixel "$out-after.png" 198 75)" = 808080 ] || fail "the divider is not where it was dropped"
# The list keeps its width, so the picture moves by the same 60.
[ "$(count_colour "$out-after.png" ff0000 300x276+262+87)" = 8000 ] || fail "the picture did not move right"
[ "$(pixel "$out-after.png" 321 88)$(pixel "$out-after.png" 322 88)" = 000000ff0000 ] ||
  fail "the picture does not start at 322"

# The start folder's node is highlighted; its parent stands one row (18) above it.
row=$(first_row "$out-after.png" 000080 180x270+4+88)
[ -n "$row" ] || fail "no highlighted folder in the tree"
click_at "$viewer" 60 $((row - 9))
# The parent holds one bitmap: the list's second row goes blank and the pane empty.
wait_count "$viewer" "$out-parent.png" ff0000 300x276+322+87 0 0
[ "$(count_colour "$out-parent.png" 000000 110x14+203+106)" = 0 ] || fail "the list still has a second row"
[ "$(count_colour "$out-parent.png" 000000 110x14+203+90)" -gt 20 ] || fail "the list has no first row"
[ "$(first_row "$out-parent.png" 000080 180x270+4+88)" -lt "$row" ] || fail "the parent folder is not highlighted"
click_at "$viewer" 240 97
wait_count "$viewer" "$out-blue.png" 0000ff 300x276+322+87 1000 1000

close_box "$viewer"
rc=$(wait_exit "$VIEWER_PID")
[ "$rc" = 0 ] || fail "the viewer ended with $rc"
VIEWER_PID=
echo "browse: ok"
