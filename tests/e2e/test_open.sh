#!/usr/bin/env bash
# Enter on a selected bitmap hands its full path, as it is on disk, to the application the
# desktop associates with bitmaps; an icon, which has none, gets the "Error" dialog.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
# A desktop of the test's own: one mime database, one application, one default.
export XDG_DATA_HOME=$WORK/data XDG_CONFIG_HOME=$WORK/config XDG_DATA_DIRS=$WORK/system
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/mime/packages" "$XDG_CONFIG_HOME" "$XDG_DATA_DIRS"
cp "$here/data/lumora-test-mime.xml" "$XDG_DATA_HOME/mime/packages/"
update-mime-database "$XDG_DATA_HOME/mime" >/dev/null 2>&1
cat >"$WORK/record" <<SCRIPT
#!/bin/sh
# One line per argument, and a last line once all are written.
for a in "\$@"; do printf '%s\n' "\$a"; done >"$WORK/args.tmp"
# What the viewer set for its display library's start only must not reach programs it launches.
printf '%s\n' "\${XCOMPOSEFILE-unset}" "\${DBUS_SESSION_BUS_ADDRESS-unset}" >"$WORK/env"
echo end >>"$WORK/args.tmp"
mv "$WORK/args.tmp" "$WORK/args"
SCRIPT
chmod +x "$WORK/record"
cat >"$XDG_DATA_HOME/applications/lumora-recorder.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Recorder
Exec=$WORK/record %f
MimeType=image/bmp;
DESKTOP
printf '[Default Applications]\nimage/bmp=lumora-recorder.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
update-desktop-database "$XDG_DATA_HOME/applications" >/dev/null 2>&1 || true

# A folder name with a space and a file name in capitals: the path must reach the
# application whole and as it is on disk, not as the list shows it.
pictures="$WORK/My Pictures"
mkdir "$pictures"
/usr/bin/convert -size 30x20 xc:'#ff0000' BMP3:"$pictures/Photo.BMP"
/usr/bin/convert -size 16x16 xc:'#00ff00' "$pictures/zz.ico"
start_viewer "$pictures"
viewer=$(wait_window "Picture Viewer")
out=$E2E_OUT/open

# Rows: photo.bmp, then zz.ico.
click_at "$viewer" 180 97
wait_count "$viewer" "$out-photo.png" ff0000 300x276+262+87 600 600
xdotool key --clearmodifiers Return
deadline=$((SECONDS + 10))
until [ -f "$WORK/args" ]; do
  [ $SECONDS -lt $deadline ] || fail "Enter did not launch the associated application"
  sleep 0.05
done
printf '%s\nend\n' "$pictures/Photo.BMP" | cmp -s - "$WORK/args" ||
  fail "the application got: $(cat "$WORK/args")"
printf '%s\n' "${XCOMPOSEFILE-unset}" "${DBUS_SESSION_BUS_ADDRESS-unset}" | cmp -s - "$WORK/env" ||
  fail "the application's environment differs: $(cat "$WORK/env")"
# Enter once opens once.
sleep 0.5
[ "$(grep -c . "$WORK/args")" = 2 ] || fail "more than one argument"

# An icon: no application for its type.
rm "$WORK/args"
click_at "$viewer" 180 113
# An icon is drawn at 32 x 32.
wait_count "$viewer" "$out-icon.png" 00ff00 300x276+262+87 1024 1024
xdotool key --clearmodifiers Return
dialog=$(wait_window "Error")
sleep 0.3
shot "$dialog" "$out-error.png"
# The stop icon is red, the text black; the dialog is the only new window.
[ "$(count_colour "$out-error.png" ff0000)" -gt 100 ] || fail "no stop icon in the dialog"
[ "$(count_colour "$out-error.png" 000000)" -gt 100 ] || fail "no text in the dialog"
[ ! -e "$WORK/args" ] || fail "the icon was handed to the bitmap application"
xdotool key --clearmodifiers Return
deadline=$((SECONDS + 10))
while xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1; do
  [ $SECONDS -lt $deadline ] || fail "Enter did not close the dialog"
  sleep 0.05
done

# With no window manager nobody gives the keyboard back once the dialog's window is gone.
xdotool windowfocus --sync "$viewer" 2>/dev/null || true
# The viewer goes on: the same selection, and Alt+X still ends it.
shot "$viewer" "$out-after.png"
[ "$(count_colour "$out-after.png" 00ff00 300x276+262+87)" = 1024 ] || fail "the picture changed"
xdotool key --clearmodifiers alt+x
rc=$(wait_exit "$VIEWER_PID")
[ "$rc" = 0 ] || fail "the viewer ended with $rc"
VIEWER_PID=
echo "open: ok"
