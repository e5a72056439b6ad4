#!/usr/bin/env bash
# cmake --install into a throwaway prefix: the viewer and its help engine, the help file
# where the engine looks, a desktop entry that desktop-file-validate accepts, and the icon
# in the hicolor theme; the installed viewer starts.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
prefix=$WORK/prefix
cmake --install "$LUMORA_BUILD" --prefix "$prefix" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "cmake --install failed"; }

for f in bin/lumora bin/lumora-help; do [ -x "$prefix/$f" ] || fail "no program $f"; done
cmp -s "$prefix/share/lumora/Lumora.hlp" "$here/../../resources/help/Lumora.hlp" || fail "no help file in share/lumora"

entry=$prefix/share/applications/lumora.desktop
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
# The program takes no arguments, so it offers no file types and no field codes.
! grep -q '^MimeType=' "$entry" || fail "the entry offers file types"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = lumora ] || fail "Exec is '$exec_line'"
[ "$(sed -n 's/^Icon=//p' "$entry")" = lumora ] || fail "the entry names another icon"

# Each size repeats the 32 x 32 picture's pixels; its corner and lens are see-through.
ref=$prefix/share/icons/hicolor/32x32/apps/lumora.png
for size in 32 64 96 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/lumora.png
  [ -f "$png" ] || fail "no icon at $size"
  [ "$(/usr/bin/convert "$png" -format '%wx%h' info:)" = "${size}x${size}" ] || fail "the $size icon has another size"
  [ "$(/usr/bin/convert "$png" -format '%[fx:p{0,0}.a]' info:)" = 0 ] || fail "the $size icon's corner is not transparent"
  back=$(/usr/bin/convert "$png" -filter point -resize 32x32 PNG32:- | compare -metric AE - "$ref" null: 2>&1 || true)
  [ "$back" = 0 ] || fail "the $size icon is not the 32 x 32 picture scaled ($back pixels differ)"
done
# The magnifier's yellow ring is there and the grey the renderer drew on is not.
[ "$(count_colour "$ref" ffff00)" -gt 40 ] || fail "no yellow ring in the icon"
[ "$(count_colour "$ref" c0c0c0)" = 0 ] || fail "the icon kept the renderer's grey"

# The installed viewer runs on its own.
mkdir "$WORK/pictures"
(cd "$WORK/pictures" && exec "$prefix/bin/lumora") &
VIEWER_PID=$!
viewer=$(wait_window "Picture Viewer")
close_box "$viewer"
[ "$(wait_exit "$VIEWER_PID")" = 0 ] || fail "the installed viewer did not end with 0"
VIEWER_PID=
echo "install: ok"
