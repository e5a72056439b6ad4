#!/usr/bin/env bash
# Start-up to the first complete frame under Xvfb: the viewer in an empty folder and in a
# folder of 1,000 pictures, beside feh showing a 640 x 480 bitmap, 20 rounds each,
# interleaved; prints the medians and the ratios to feh.
# Usage: bench/startup.sh [BUILD_DIR] [ROUNDS]   (default build/release, 20)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../build/release}" && pwd)
rounds=${2:-20}
viewer=$build/src/app/lumora
[ -x "$viewer" ] || { echo "startup: no $viewer; build it first" >&2; exit 1; }

# The peer and the X headers are this benchmark's alone, so it fetches them itself.
need=()
command -v feh >/dev/null || need+=(feh)
[ -f /usr/include/X11/Xlib.h ] || need+=(libx11-dev)
command -v Xvfb >/dev/null || need+=(xvfb)
if [ ${#need[@]} -gt 0 ]; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"
fi

work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cc -O2 -Wall -o "$work/firstframe" "$here/startup/firstframe.c" -lX11

mkdir "$work/empty" "$work/many"
/usr/bin/convert -size 64x48 xc:'#808000' BMP3:"$work/one.bmp"
for i in $(seq -w 1 1000); do cp "$work/one.bmp" "$work/many/pic$i.bmp"; done
/usr/bin/convert -size 640x480 xc:'#123456' BMP3:"$work/feh.bmp"

for n in $(seq 90 140); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
export DISPLAY=":$n"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -dpi 96 >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
sleep 0.2

# The viewer's frame is complete when the caption, a tool bar glyph, the list, the pane and
# the status bar, which is laid out last, all show; feh's when its corners and centre do.
viewerProbes=(200,8=000080 135,54=ffff00 200,200=ffffff 400,200=c0c0c0 300,398=c0c0c0)
fehProbes=(0,0=123456 320,240=123456 639,479=123456)
: >"$work/empty.ms"; : >"$work/many.ms"; : >"$work/feh.ms"
# A round whose window never completes (a peer that fails to map, a stuck server) is
# dropped after 20 s and said so, rather than hanging the whole run.
timed() {
  local out=$1; shift
  timeout 20 "$@" >>"$out" || echo "startup: a round of ${out##*/} gave no frame; dropped" >&2
}
for _ in $(seq "$rounds"); do
  (cd "$work/empty" && timed "$work/empty.ms" "$work/firstframe" "Picture Viewer" "${viewerProbes[@]}" -- "$viewer")
  (cd "$work/many" && timed "$work/many.ms" "$work/firstframe" "Picture Viewer" "${viewerProbes[@]}" -- "$viewer")
  timed "$work/feh.ms" "$work/firstframe" "feh" "${fehProbes[@]}" -- feh "$work/feh.bmp"
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fehMs=$(median "$work/feh.ms")
printf '%-28s %9s %9s %9s %7s\n' "start-up to first frame" median min max "/ feh"
for run in empty many feh; do
  m=$(median "$work/$run.ms")
  printf '%-28s %8.1fms %8.1fms %8.1fms %7.2f\n' \
    "$(case $run in empty) echo "viewer, empty folder" ;; many) echo "viewer, 1,000 pictures" ;; feh) echo "feh, 640 x 480 bitmap" ;; esac)" \
    "$m" "$(sort -n "$work/$run.ms" | head -1)" "$(sort -n "$work/$run.ms" | tail -1)" \
    "$(awk -v a="$m" -v b="$fehMs" 'BEGIN { print a / b }')"
done
