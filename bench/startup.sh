#!/usr/bin/env bash
# The viewer under Xvfb against feh: the first complete frame in an empty folder, in a folder
# of 1,000 pictures and in the folders bench_dirscan makes (10,000 to 1,000,000 files); then,
# each in a viewer of its own, how long Alt+X takes to end it, F1 to draw the help window,
# Help > About to draw the About box, and a broken picture chosen to draw the error box.
# Every case once a round, the cases of a round in random order; prints min, median and max
# of each, and the first frames' ratios to feh.
# Usage: bench/startup.sh [BUILD_DIR] [ROUNDS]   (default build/release, 20)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../build/release}" && pwd)
rounds=${2:-20}
viewer=$build/src/app/lumora
[ -x "$viewer" ] || { echo "startup: no $viewer; build it first" >&2; exit 1; }

# The peer, X headers and XTest are this benchmark's alone, so it fetches them itself.
need=()
command -v feh >/dev/null || need+=(feh)
[ -f /usr/include/X11/Xlib.h ] || need+=(libx11-dev)
[ -f /usr/include/X11/extensions/XTest.h ] || need+=(libxtst-dev)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v convert >/dev/null || need+=(imagemagick)
if [ ${#need[@]} -gt 0 ]; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"
fi

# Folders of its own under TMPDIR (bench/run-all points it into the build tree): the tree
# reads every folder on the way to the start folder, and a shared /tmp full of other
# people's folders would be most of what it measures.
tmp=${TMPDIR:-/tmp}
work=$(mktemp -d "$tmp/lumora-startup-XXXXXX")
xvfb=
cleanup() {
  # Under set -e a kill of a process already gone would end the clean-up (and the script
  # with a failure) before the scratch folder is removed.
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  # Help engines started by the rounds, by the pids their traces name.
  for t in "$work"/trace-*; do
    [ -f "$t" ] && p=$(sed -n 's/^started pid=//p' "$t" | tail -1) && [ -n "$p" ] && kill "$p" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -Wall -o "$work/uitime" "$here/startup/uitime.c" -lX11 -lXtst

mkdir "$work/empty" "$work/many" "$work/broken"
/usr/bin/convert -size 64x48 xc:'#808000' BMP3:"$work/one.bmp"
for i in $(seq -w 1 1000); do cp "$work/one.bmp" "$work/many/pic$i.bmp"; done
/usr/bin/convert -size 640x480 xc:'#123456' BMP3:"$work/feh.bmp"
printf 'BMxxxx' >"$work/broken/broken.bmp"

for n in $(seq 90 140); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
export DISPLAY=":$n"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -dpi 96 >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
sleep 0.2

# What each window shows when it is complete (window coordinates): for the viewer the
# caption's navy, the Help glyph's yellow on the tool bar, the list's white, the pane's grey
# and the status bar's grey, which is laid out last; feh's corners and centre; the message
# box's caption and stop sign; the About box's caption, magnifier and the OK button's check;
# the help window's caption, a link's green and the page's white.
main=("Picture Viewer" 200,8=000080 135,54=ffff00 200,200=ffffff 400,200=c0c0c0 300,398=c0c0c0)
fehProbes=(feh 0,0=123456 320,240=123456 639,479=123456)
sdlProbes=("SDL window" 0,0=123456 282,205=123456 563,409=123456)
errorBox=(--window "Picture Viewer" 60,8=000080 27,36=ff0000)
aboutBox=(--window About 100,8=000080 147,128=ffff00 133,270=008000)
helpWindow=(--window "Lumora Help" 200,8=000080 33,222=008000 500,450=ffffff)

# Folders of bench_dirscan (files-percent), largest last; those not made yet are skipped.
folders=()
for f in 10000-3 10000-100 100000-3 100000-100 300000-3 300000-100 1000000-3 1000000-100; do
  if [ -f "$tmp/lumora-bench-folders/$f/.done" ]; then folders+=("$f")
  else echo "startup: no $tmp/lumora-bench-folders/$f (bench_dirscan makes it); its first frame is skipped" >&2; fi
done

cases=(feh empty many exit help about error)
# SDL alone with the viewer's window: the floor of the path the viewer takes to its frame.
[ -x "$build/bench/bench-peer-sdl-window" ] && cases+=(sdl)
for f in "${folders[@]}"; do cases+=("folder-$f"); done
for c in "${cases[@]}"; do : >"$work/$c.ms"; done

# A round whose window never completes (a peer that fails to map, a stuck server) is
# dropped after 20 s and said so, rather than hanging the whole run.
measure() {
  local c=$1 round=$2 out
  case $c in
    feh) out=$(cd "$work" && timeout 20 "$work/uitime" "${fehProbes[@]}" -- feh "$work/feh.bmp") ;;
    sdl) out=$(cd "$work" && timeout 20 "$work/uitime" "${sdlProbes[@]}" -- "$build/bench/bench-peer-sdl-window") ;;
    empty) out=$(cd "$work/empty" && timeout 20 "$work/uitime" "${main[@]}" -- "$viewer") ;;
    many) out=$(cd "$work/many" && timeout 20 "$work/uitime" "${main[@]}" -- "$viewer") ;;
    folder-*) out=$(cd "$tmp/lumora-bench-folders/${c#folder-}" && UITIME_LIMIT_MS=50000 timeout 60 "$work/uitime" "${main[@]}" -- "$viewer") ;;
    exit) out=$(cd "$work/empty" && timeout 20 "$work/uitime" "${main[@]}" --keys alt+x --exit -- "$viewer" | cut -d' ' -f2) ;;
    about) out=$(cd "$work/empty" && timeout 20 "$work/uitime" "${main[@]}" --keys alt+h,a "${aboutBox[@]}" -- "$viewer" | cut -d' ' -f2) ;;
    error) out=$(cd "$work/broken" && timeout 20 "$work/uitime" "${main[@]}" --keys Down "${errorBox[@]}" -- "$viewer" | cut -d' ' -f2) ;;
    help)
      # A help engine of its own each round: the first F1 starts one.
      mkdir -m 700 "$work/run-$round"
      out=$(cd "$work/empty" && XDG_RUNTIME_DIR="$work/run-$round" LUMORA_HELP_TRACE="$work/trace-$round" \
              timeout 20 "$work/uitime" "${main[@]}" --keys F1 "${helpWindow[@]}" -- "$viewer" | cut -d' ' -f2)
      local p
      p=$(sed -n 's/^started pid=//p' "$work/trace-$round" 2>/dev/null | tail -1)
      [ -n "$p" ] && kill "$p" 2>/dev/null
      ;;
  esac
  if [ -n "$out" ]; then echo "$out" >>"$work/$c.ms"; else echo "startup: a round of $c gave nothing; dropped" >&2; fi
}
for round in $(seq "$rounds"); do
  for c in $(printf '%s\n' "${cases[@]}" | shuf); do measure "$c" "$round" || true; done
done

stat() { sort -n "$1" | awk '{ v[NR] = $1 } END { if (NR == 0) { print "- - -"; exit }
  m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f %.1f %.1f", v[1], m, v[NR] }'; }
label() {
  case $1 in
    feh) echo "feh, 640 x 480 bitmap" ;; sdl) echo "SDL alone, the viewer's window" ;;
    empty) echo "first frame, empty folder" ;;
    many) echo "first frame, 1,000 pictures" ;; folder-*) echo "first frame, ${1#folder-} (files-%)" ;;
    exit) echo "Alt+X to the end" ;; help) echo "F1 to the help window" ;;
    about) echo "Help > About to the box" ;; error) echo "broken picture to the error box" ;;
  esac
}
read -r _ fehMedian _ <<<"$(stat "$work/feh.ms")"
echo "startup: $rounds rounds, $(nproc) cores, load average $(cut -d' ' -f1 /proc/loadavg)"
printf '%-36s %9s %9s %9s %7s\n' "case (ms)" min median max "/ feh"
for c in "${cases[@]}"; do
  read -r lo med hi <<<"$(stat "$work/$c.ms")"
  ratio=
  case $c in empty | many | folder-* | feh | sdl) [ "$med" != - ] && ratio=$(awk -v a="$med" -v b="$fehMedian" 'BEGIN { printf "%.2f", a / b }') ;; esac
  printf '%-36s %9s %9s %9s %7s\n' "$(label "$c")" "$lo" "$med" "$hi" "$ratio"
  # For bench/run-all's summary.
  echo "startup-case $c $lo $med $hi" >>"$work/cases"
done
[ -n "${STARTUP_CASES:-}" ] && cp "$work/cases" "$STARTUP_CASES"
exit 0
