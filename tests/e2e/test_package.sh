#!/usr/bin/env bash
# The Debian package: cpack builds it from the build tree, lintian finds no error in it,
# dpkg installs it on this machine, the installed viewer shows its first frame and asks
# the installed help engine for help, and purging it leaves nothing of it behind.
# Installing needs root (CI runs as root on a throwaway machine); otherwise it is skipped.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "package: skipped (installing with dpkg needs root)"
  exit 0
fi
# One run at a time installs on this machine: another one's purge would pull the package
# from under this one.
exec 9>/var/lock/lumora-package-test.lock
flock -w 300 9 || fail "another run of this test held the machine's package for 5 minutes"
if dpkg-query -W -f='${Status}' lumora 2>/dev/null | grep -q installed; then
  echo "package: skipped (a lumora package is installed on this machine already; it is left alone)"
  exit 0
fi

make_workdir
export XDG_RUNTIME_DIR=$WORK/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export LUMORA_HELP_TRACE=$WORK/help-trace
installed=
purge() {
  [ -n "$installed" ] || return 0
  dpkg --purge lumora >"$WORK/purge.log" 2>&1
  installed=
}
engine_pid() { sed -n 's/^started pid=//p' "$LUMORA_HELP_TRACE" 2>/dev/null | tail -1; }
stop_engine() {
  local p
  p=$(engine_pid)
  if [ -n "$p" ]; then kill "$p" 2>/dev/null || true; fi
}
on_exit 'stop_engine; purge'

# dpkg takes the machine's package lock; another install (apt, a second run of this test)
# may hold it for a while.
with_dpkg() {
  local deadline=$((SECONDS + 120))
  until dpkg "$@" >"$WORK/dpkg.log" 2>&1; do
    grep -q 'lock' "$WORK/dpkg.log" || { cat "$WORK/dpkg.log"; return 1; }
    [ $SECONDS -lt $deadline ] || { cat "$WORK/dpkg.log"; return 1; }
    sleep 1
  done
}

(cd "$LUMORA_BUILD" && cpack -G DEB -B "$WORK/out" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; fail "cpack failed"; }
deb=$(find "$WORK/out" -maxdepth 1 -name "lumora_*.deb" | head -1)
[ -f "$deb" ] || fail "cpack made no package"

# The control data: library dependencies from dpkg-shlibdeps, and the fonts it draws with.
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libfreetype6 libfontconfig1 libglib2.0-0 libspng0 fonts-liberation2 fonts-dejavu-core; do
  grep -q "\b$p\b" <<<"$depends" || fail "Depends lacks $p: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = lumora ] || fail "the package is not named lumora"

lintian --fail-on error "$deb" >"$WORK/lintian.log" 2>&1 || { cat "$WORK/lintian.log"; fail "lintian reports errors"; }
! grep -q '^E:' "$WORK/lintian.log" || { cat "$WORK/lintian.log"; fail "lintian reports errors"; }

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$WORK/contents"
for f in /usr/bin/lumora /usr/bin/lumora-help /usr/share/lumora/Lumora.hlp /usr/share/applications/lumora.desktop \
         /usr/share/icons/hicolor/32x32/apps/lumora.png /usr/share/icons/hicolor/256x256/apps/lumora.png \
         /usr/share/man/man1/lumora.1.gz /usr/share/man/man1/lumora-help.1.gz \
         /usr/share/metainfo/org.example.lumora.metainfo.xml /usr/share/doc/lumora/copyright \
         /usr/lib/lumora/modules/lumora-a11y.so; do
  grep -qx "$f" "$WORK/contents" || fail "the package lacks $f"
done

# Whatever this machine had before under the package's own folders, to compare after.
snapshot() { { find /usr/share/lumora /usr/share/doc/lumora /usr/bin/lumora /usr/bin/lumora-help 2>/dev/null || true; } | sort; }
before=$(snapshot)
[ -z "$before" ] || fail "files of a lumora install are on the machine already: $before"

with_dpkg -i "$deb" || fail "dpkg -i failed"
installed=1
dpkg-query -W -f='${Status}' lumora | grep -q 'install ok installed' || fail "dpkg does not list lumora as installed"

# The accessibility module the programs open finds every library it needs.
! ldd -r /usr/lib/lumora/modules/lumora-a11y.so 2>&1 | grep -q 'not found\|undefined symbol' || fail "the accessibility module does not link"

# What the desktop reads: the entry, the metadata, the manual pages.
desktop-file-validate /usr/share/applications/lumora.desktop || fail "the installed entry is invalid"
appstreamcli validate --no-net /usr/share/metainfo/org.example.lumora.metainfo.xml >"$WORK/as.log" 2>&1 ||
  { cat "$WORK/as.log"; fail "the installed metadata does not validate"; }
[ "$(man -w lumora)" = /usr/share/man/man1/lumora.1.gz ] || fail "man does not find lumora(1)"
man -l /usr/share/man/man1/lumora-help.1.gz 2>/dev/null | grep -q 'help engine' || fail "lumora-help(1) does not read"

# The installed viewer's first frame: the empty grey pane beside the list of one bitmap,
# whose name shows in black; then F1 starts the installed help engine on the contents.
mkdir "$WORK/pictures"
/usr/bin/convert -size 40x30 xc:'#00ff00' BMP3:"$WORK/pictures/green.bmp"
# An accessibility bus named outright makes it open its module, installed beside it.
(cd "$WORK/pictures" && AT_SPI_BUS_ADDRESS="unix:path=$WORK/no-such-bus" exec /usr/bin/lumora) &
VIEWER_PID=$!
viewer=$(wait_window "Picture Viewer")
out=$E2E_OUT/package
wait_count "$viewer" "$out-first.png" c0c0c0 290x270+262+90 78300 78300
deadline=$((SECONDS + 10))
until grep -q ' /usr/lib/lumora/modules/lumora-a11y.so$' "/proc/$VIEWER_PID/maps"; do
  [ $SECONDS -lt $deadline ] || fail "the installed viewer did not open its accessibility module"
  sleep 0.05
done
[ "$(count_colour "$out-first.png" 000000 110x14+143+90)" -gt 20 ] || fail "no file name in the installed viewer's list"
click_at "$viewer" 400 300
xdotool key --clearmodifiers F1
deadline=$((SECONDS + 10))
until grep -q "cmd=3 data=0 shown='Lumora Help'" "$LUMORA_HELP_TRACE" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the installed help engine did not show the contents"
  sleep 0.05
done
[ "$(readlink "/proc/$(engine_pid)/exe")" = /usr/bin/lumora-help ] || fail "the engine that answered is not the installed one"
# The help window may cover the viewer: the keyboard ends it.
xdotool windowraise "$viewer" windowfocus --sync "$viewer" 2>/dev/null || true
sleep 0.2
xdotool key --clearmodifiers alt+x
[ "$(wait_exit "$VIEWER_PID")" = 0 ] || fail "the installed viewer did not end with 0"
VIEWER_PID=
# The viewer's end tells the engine to quit.
deadline=$((SECONDS + 10))
while [ -n "$(engine_pid)" ] && kill -0 "$(engine_pid)" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the help engine did not end with the viewer"
  sleep 0.05
done

with_dpkg --purge lumora || fail "dpkg --purge failed"
installed=
! dpkg-query -W -f='${Status}' lumora 2>/dev/null | grep -q installed || fail "lumora is still listed after the purge"
# Every file of the package is gone (folders it shares with others may stay), and so
# are its own folders.
while read -r f; do
  case "$f" in */) continue ;; esac
  [ ! -e "$f" ] || fail "$f is left after the purge"
done <"$WORK/contents"
[ "$(snapshot)" = "$before" ] || fail "the purge left $(snapshot)"
echo "package: ok"
