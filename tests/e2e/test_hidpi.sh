#!/usr/bin/env bash
# On a display of 192 dpi the viewer opens at twice its stored size (1128 x 820), its tool
# bar glyphs are drawn with each pixel a 2 x 2 block, and a picture keeps its natural size.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
start_display 192
mkdir "$WORK/pictures"
/usr/bin/convert -size 40x30 xc:'#00ff00' BMP3:"$WORK/pictures/green.bmp"

start_viewer "$WORK/pictures"
viewer=$(wait_window "Picture Viewer")
[ "$(window_size "$viewer")" = 1128x820 ] || fail "window is $(window_size "$viewer")"
out=$E2E_OUT/hidpi

# The help button's yellow disc (the button, right of the zoom one, holds no other yellow): the bounding box of its yellow starts a block, and the
# glyph cropped there is unchanged by halving and doubling with nearest pixels.
region=80x60+240+80
wait_count "$viewer" "$out.png" ffff00 $region 40 100000
box=$(/usr/bin/convert "$out.png" -crop $region +repage -fill black +opaque '#ffff00' -trim -format '%wx%h%O' info:)
w=${box%%x*}; rest=${box#*x}; h=${rest%%[+-]*}
[ $((w % 2)) = 0 ] && [ $((h % 2)) = 0 ] || fail "the yellow of the help glyph is $box, not whole blocks"
crop="${w}x${h}${rest#"$h"}"
/usr/bin/convert "$out.png" -crop $region +repage -crop "$crop" +repage "$out-glyph.png"
/usr/bin/convert "$out-glyph.png" -sample 50% -sample 200% "$out-glyph-blocks.png"
differ=$(/usr/bin/compare -metric AE "$out-glyph.png" "$out-glyph-blocks.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "$differ pixels of the help glyph are not in 2 x 2 blocks (see $out-glyph.png)"

# The list's only row, a double-height row below the doubled tool bar and header.
click_at "$viewer" 340 190
wait_count "$viewer" "$out-green.png" 00ff00 600x600+520+170 1200 1200

# The close box, twice as large, still closes the window.
click_at "$viewer" 1100 26
rc=$(wait_exit "$VIEWER_PID")
VIEWER_PID=
[ "$rc" = 0 ] || fail "the viewer ended with $rc"
echo "hidpi: ok"
