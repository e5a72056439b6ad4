#!/usr/bin/env bash
# One session as a person would have it: a tree of pictures of every kind and a broken
# file, walked with mouse and keyboard; zoom, both bars, the kind filter, a second drive,
# the associated application, help, About, the broken file's message, and Alt+X.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
# Every state is waited for this long at most: a loaded machine can be slow, never wrong.
limit=30
out=$E2E_OUT/session
rm -f "$out"-*.png
corpus=${LUMORA_CORPUS:-$(cd "$here/../.." && pwd)/../shared/corpus}

# A desktop of the test's own that records what it is asked to open.
export XDG_DATA_HOME=$WORK/data XDG_CONFIG_HOME=$WORK/config XDG_DATA_DIRS=$WORK/system
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/mime/packages" "$XDG_CONFIG_HOME" "$XDG_DATA_DIRS"
cp "$here/data/lumora-test-mime.xml" "$XDG_DATA_HOME/mime/packages/"
update-mime-database "$XDG_DATA_HOME/mime" >/dev/null 2>&1
cat >"$WORK/record" <<SCRIPT
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a"; done >"$WORK/args.tmp"
echo end >>"$WORK/args.tmp"
mv "$WORK/args.tmp" "$WORK/args"
SCRIPT
chmod +x "$WORK/record"
printf '[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%f\nMimeType=image/bmp;\n' \
  "$WORK/record" >"$XDG_DATA_HOME/applications/lumora-recorder.desktop"
printf '[Default Applications]\nimage/bmp=lumora-recorder.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
update-desktop-database "$XDG_DATA_HOME/applications" >/dev/null 2>&1 || true

# The help engine's socket and trace are this test's alone.
export XDG_RUNTIME_DIR=$WORK/run LUMORA_HELP_TRACE=$WORK/help-trace
mkdir -m 700 "$XDG_RUNTIME_DIR"
engine_pid() { sed -n 's/^started pid=//p' "$LUMORA_HELP_TRACE" 2>/dev/null | tail -1; }
stop_engine() { local p; p=$(engine_pid); [ -n "$p" ] && kill "$p" 2>/dev/null || true; }
trap 'stop_viewer; stop_engine; rm -rf "$WORK"' EXIT

# A second drive: a network share whose folder is in the work folder.
mkdir "$WORK/share"
/usr/bin/convert -size 40x30 xc:'#ffff00' BMP3:"$WORK/share/yellow.bmp"
printf 'server:/share %s nfs rw 0 0\n' "$WORK/share" >"$WORK/mounts"
export LUMORA_MOUNT_TABLE=$WORK/mounts

# The start folder; its list sorts to: [a-meta.wmf,] a-red.bmp, b-green.ico, broken.bmp.
pictures=$WORK/pictures
mkdir -p "$pictures/sub"
/usr/bin/convert -size 100x80 xc:'#ff0000' BMP3:"$pictures/a-red.bmp"
/usr/bin/convert -size 16x16 xc:'#00ff00' "$pictures/b-green.ico"
head -c 400 /dev/urandom >"$pictures/broken.bmp"
/usr/bin/convert -size 50x20 xc:'#0000ff' BMP3:"$pictures/sub/blue.bmp"
first=97
if [ -f "$corpus/pillow/wmf-emf/drawing.wmf" ]; then
  cp "$corpus/pillow/wmf-emf/drawing.wmf" "$pictures/a-meta.wmf"
  cp "$corpus/pillow/wmf-emf/drawing.emf" "$pictures/sub/drawing.emf"
  first=113
else
  echo "note: no corpus at $corpus, so no metafiles in this session"
fi
red=$first broken=$((first + 32))

# wait_gone TITLE: waits until no visible window has that title.
wait_gone() {
  local deadline=$((SECONDS + limit))
  while xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "the '$1' window did not close"
    sleep 0.05
  done
}
# wait_drawn ID FILE RRGGBB MIN: shoots a window until it holds MIN pixels of the colour.
wait_drawn() {
  local deadline=$((SECONDS + limit)) n=
  while [ $SECONDS -lt $deadline ]; do
    shot "$1" "$2" 2>/dev/null && n=$(count_colour "$2" "$3") && [ "$n" -ge "$4" ] && return 0
    sleep 0.1
  done
  fail "only $n pixels of $3 in $2"
}
# focus ID: with no window manager nobody gives the keyboard back to the viewer.
focus() { xdotool windowraise "$1" windowfocus --sync "$1" 2>/dev/null || true; }
# checks FILE: the Options drop-down's five check marks (Icons ... Size bar) as 1s and 0s.
checks() {
  local y s=
  for y in 53 70 87 112 129; do
    [ "$(count_colour "$1" 000000 10x10+40+$((y - 5)))" -gt 5 ] && s=${s}1 || s=${s}0
  done
  echo "$s"
}
# options_checks NAME: opens Options, prints its checks, closes it.
options_checks() {
  click_at "$viewer" 56 32
  wait_count "$viewer" "$out-$1.png" 000000 1x110+164+45 110 110 $limit
  checks "$out-$1.png"
  xdotool key --clearmodifiers Escape
  wait_count "$viewer" "$WORK/closed.png" 000000 1x110+164+45 0 109 $limit
  # A second Escape leaves the menu bar, whose Options title stays lit after the first.
  xdotool key --clearmodifiers Escape
  wait_count "$viewer" "$WORK/closed.png" 000080 40x14+34+25 0 0 $limit
}
pane=300x276+262+87

start_viewer "$pictures"
viewer=$(wait_window "Picture Viewer" $limit)
wait_count "$viewer" "$out-1-start.png" c0c0c0 290x270+262+90 78300 78300 $limit

# The metafile with the mouse: something drawn on the grey pane.
if [ "$first" = 113 ]; then
  click_at "$viewer" 180 97
  wait_count "$viewer" "$out-2-wmf.png" c0c0c0 290x270+262+90 0 77000 $limit
  [ "$(count_colour "$out-2-wmf.png" ff0000 $pane)" -gt 1000 ] || fail "the metafile's red disc is not drawn"
fi
# The bitmap with the mouse.
click_at "$viewer" 180 "$red"
wait_count "$viewer" "$out-3-red.png" ff0000 $pane 8000 8000 $limit
[ "$(count_colour "$out-3-red.png" 000080 110x14+143+$((red - 7)))" -gt 600 ] || fail "a-red.bmp's row is not highlighted"

# Zoom on: the bitmap fills the pane's 296 x 276 and Zoom is checked; off again: 100 x 80.
xdotool key --clearmodifiers ctrl+z
wait_count "$viewer" "$out-4-zoom.png" ff0000 296x276+262+88 81696 81696 $limit
[ "$(options_checks zoomed)" = 11111 ] || fail "menu checks with zoom: $(checks "$out-zoomed.png")"
[ "$(count_colour "$out-zoomed.png" 000000 10x10+40+149)" -gt 5 ] || fail "Zoom is not checked"
xdotool key --clearmodifiers ctrl+z
wait_count "$viewer" "$out-5-unzoom.png" ff0000 $pane 8000 8000 $limit
[ "$(options_checks unzoomed)" = 11111 ] || fail "menu checks after zoom: $(checks "$out-unzoomed.png")"
[ "$(count_colour "$out-unzoomed.png" 000000 10x10+40+149)" -le 5 ] || fail "Zoom is still checked"

# The icon with the keyboard: drawn at 32 x 32.
xdotool key --clearmodifiers Down
wait_count "$viewer" "$out-6-icon.png" 00ff00 $pane 1024 1024 $limit
[ "$(count_colour "$out-6-icon.png" ff0000 $pane)" = 0 ] || fail "the bitmap is still shown"

# Both bars hidden: the pane reaches 44 pixels higher; then both back.
xdotool key --clearmodifiers ctrl+t
xdotool key --clearmodifiers ctrl+s
wait_pixel "$viewer" "$out-7-nobars.png" 262 44 00ff00 $limit
[ "$(count_colour "$out-7-nobars.png" 00ff00 300x320+262+43)" = 1024 ] || fail "the icon is not whole without bars"
[ "$(count_colour "$out-7-nobars.png" ffff00 20x20+125+44)" = 0 ] || fail "the tool bar's Help glyph is still drawn"
[ "$(options_checks nobars)" = 11100 ] || fail "menu checks without bars: $(checks "$out-nobars.png")"
xdotool key --clearmodifiers ctrl+t
xdotool key --clearmodifiers ctrl+s
wait_pixel "$viewer" "$out-8-bars.png" 262 88 00ff00 $limit
[ "$(count_colour "$out-8-bars.png" ffff00 20x20+125+44)" -gt 20 ] || fail "the tool bar did not come back"
[ "$(options_checks bars)" = 11111 ] || fail "menu checks with bars: $(checks "$out-bars.png")"

# The filter: without icons the list loses its row and the picture goes.
xdotool key --clearmodifiers ctrl+i
wait_count "$viewer" "$out-9-noicons.png" 00ff00 $pane 0 0 $limit
[ "$(options_checks noicons)" = 01111 ] || fail "menu checks without icons: $(checks "$out-noicons.png")"
xdotool key --clearmodifiers ctrl+i
[ "$(options_checks icons)" = 11111 ] || fail "menu checks with icons: $(checks "$out-icons.png")"

# The broken file: its message in a box of the program's caption, dismissed with Enter.
click_at "$viewer" 180 "$broken"
deadline=$((SECONDS + limit))
until [ "$(xdotool search --onlyvisible --name '^Picture Viewer$' 2>/dev/null | wc -l)" -ge 2 ]; do
  [ $SECONDS -lt $deadline ] || fail "no message for broken.bmp"
  sleep 0.05
done
box=$(xdotool search --onlyvisible --name '^Picture Viewer$' | grep -vx "$viewer" | head -1)
# The stop icon is red, the text black.
wait_drawn "$box" "$out-10-broken.png" ff0000 100
wait_drawn "$box" "$out-10-broken.png" 000000 100
xdotool key --clearmodifiers Return
deadline=$((SECONDS + limit))
while [ "$(xdotool search --onlyvisible --name '^Picture Viewer$' 2>/dev/null | wc -l)" -ge 2 ]; do
  [ $SECONDS -lt $deadline ] || fail "Enter did not dismiss the message"
  sleep 0.05
done
focus "$viewer"

# Into the tree with Tab; Right opens the start folder and Right again enters its subfolder,
# whose one bitmap (the metafile of another kind is not listed) takes the list's first row.
xdotool key --clearmodifiers Tab
xdotool key --clearmodifiers Right
xdotool key --clearmodifiers Right
wait_count "$viewer" "$out-11-tree.png" 000000 110x14+143+106 0 0 $limit
click_at "$viewer" 180 97
wait_count "$viewer" "$out-11-sub.png" 0000ff $pane 1000 1000 $limit

# The associated application gets the bitmap's whole path.
xdotool key --clearmodifiers Return
deadline=$((SECONDS + limit))
until [ -f "$WORK/args" ]; do
  [ $SECONDS -lt $deadline ] || fail "Enter did not launch the associated application"
  sleep 0.05
done
printf '%s\nend\n' "$pictures/sub/blue.bmp" | cmp -s - "$WORK/args" || fail "the application got: $(cat "$WORK/args")"

# tab_lit FILE X: whether the drive tab from column X is drawn white, as an unselected one.
tab_lit() { [ "$(count_colour "$1" ffffff 30x14+$2+368)" -gt 200 ]; }
tab_lit "$out-11-sub.png" 70 && ! tab_lit "$out-11-sub.png" 10 || fail "c: is not the selected tab"

# The second drive's tab: the tree goes to the share and its bitmap is listed.
click_at "$viewer" 75 375
click_at "$viewer" 180 97
wait_count "$viewer" "$out-12-drive.png" ffff00 $pane 1200 1200 $limit
[ "$(count_colour "$out-12-drive.png" 0000ff $pane)" = 0 ] || fail "the subfolder's picture is still shown"
tab_lit "$out-12-drive.png" 10 && ! tab_lit "$out-12-drive.png" 70 || fail "d: is not the selected tab"

# Help: F1 brings the engine up on its contents.
xdotool key --clearmodifiers F1
help=$(wait_window "Lumora Help" $limit)
deadline=$((SECONDS + limit))
until grep -q "cmd=3 data=0 shown='Lumora Help'" "$LUMORA_HELP_TRACE" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the engine did not show the contents"
  sleep 0.05
done
focus "$viewer"

# About: opened from the Help menu, closed by its close box.
xdotool key --clearmodifiers alt+h
xdotool key --clearmodifiers a
about=$(wait_window "About" $limit)
# Its text black, its two links blue.
wait_drawn "$about" "$out-13-about.png" 000000 100
[ "$(count_colour "$out-13-about.png" 0000ff)" -gt 100 ] || fail "the About box shows no links"
close_box "$about"
wait_gone "About"
focus "$viewer"

# The viewer still shows the share's bitmap, and Alt+X ends it with the engine.
wait_count "$viewer" "$out-14-end.png" ffff00 $pane 1200 1200 $limit
engine=$(engine_pid)
xdotool key --clearmodifiers alt+x
rc=$(wait_exit "$VIEWER_PID" $limit)
[ "$rc" = 0 ] || fail "the viewer ended with $rc"
VIEWER_PID=
deadline=$((SECONDS + limit))
while [ -n "$engine" ] && kill -0 "$engine" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the help engine outlived the viewer"
  sleep 0.05
done
[ "$(grep -c . "$WORK/args")" = 2 ] || fail "the desktop was asked more than once"
echo "session: ok"
