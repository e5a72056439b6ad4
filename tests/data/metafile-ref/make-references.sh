#!/bin/bash
# Remakes the pixel references of the metafile and icon conformance test through Windows
# GDI under 32-bit Wine. Never run by the tests. Usage:
#   make-references.sh [GDIREF_EXE]
# GDIREF_EXE (default /work/wine/gdiref.exe) is the shared tools/gdiref.c built 32-bit;
# gdiplay.c beside this script is built here with i686-w64-mingw32-gcc. Each picture is
# drawn at its natural size (at most kMaxSide on its longer side, keeping proportions)
# and at 300 x 200, on C0C0C0. Writes references.tsv, runs.tsv and the PNGs here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
corpus=$(cd "$here/../../../../shared/corpus" && pwd)
gdiref=${1:-/work/wine/gdiref.exe}
export WINEPREFIX=${WINEPREFIX:-/work/wine/gdi-exact} WINEARCH=win32 WINEDEBUG=-all
kMaxSide=2048
jobs=${JOBS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

i686-w64-mingw32-gcc -O2 -Wall -municode -o "$work/gdiplay.exe" "$here/gdiplay.c" -lgdi32 -luser32
# Glyphs in one colour, as the platform draws them: Wine takes each font's antialiasing
# from fontconfig whatever the prefix's FontSmoothing says.
cat >"$work/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font"><edit name="antialias" mode="assign"><bool>false</bool></edit></match>
</fontconfig>
CONF
export FONTCONFIG_FILE=$work/fonts.conf
wineserver -k 2>/dev/null || true
wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothing /t REG_SZ /d 0 /f >/dev/null 2>&1
# The platform's three core faces, by the families that share their metrics; without these
# Wine draws every face it lacks in Liberation Sans.
for face in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${face%%=*}" /t REG_SZ /d "${face#*=}" /f >/dev/null 2>&1
done
wineserver -p 600 || true

dos() { echo "Z:${1//\//\\}"; }

# One picture at one size: the picture, its geometry, its runs; the picture checked
# against gdiref's, so the record-by-record playback is the platform's own.
draw() {  # rel label W H
  local rel=$1 label=$2 W=$3 H=$4 stem out
  stem=$(echo "$rel" | tr '/.' '__')
  out=$work/$stem.$label
  if ! timeout 300 wine "$work/gdiplay.exe" "$(dos "$corpus/$rel")" "$W" "$H" "$(dos "$out.p.bmp")" \
      "$(dos "$out.g.bmp")" >"$out.txt" 2>"$out.err"; then
    echo "$rel $label refused $(tr -d '\r' <"$out.err" | head -1)" >"$out.status"
    return
  fi
  tr -d '\r' <"$out.txt" >"$out.t" && mv "$out.t" "$out.txt"
  local w h
  read -r _ w h < <(grep '^size ' "$out.txt")
  local bg=(c0c0c0)
  if [ "${rel##*.}" = ico ]; then
    # gdiref draws an icon alone, at the size it is asked for; the pane shows it at its
    # standard size in the top-left corner whatever the rectangle.
    timeout 300 wine "$gdiref" "$(dos "$corpus/$rel")" "$(dos "$out.r.bmp")" 0 0 c0c0c0 >/dev/null 2>&1 || true
    /usr/bin/convert -size "${w}x${h}" xc:'#c0c0c0' "$out.r.bmp" -composite "BMP3:$out.r2.bmp"
    mv "$out.r2.bmp" "$out.r.bmp"
    cp "$out.p.bmp" "$out.g.bmp"
  else
    timeout 300 wine "$gdiref" "$(dos "$corpus/$rel")" "$(dos "$out.r.bmp")" "$w" "$h" "${bg[0]}" >/dev/null 2>&1 || true
  fi
  if ! /usr/bin/compare -metric AE "$out.p.bmp" "$out.r.bmp" null: 2>"$out.ae"; then
    echo "$rel $label differs-from-gdiref $(cat "$out.ae")" >"$out.status"
    return
  fi
  /usr/bin/convert "$out.g.bmp" -strip "PNG24:$here/$stem.$label.png"
  echo "$rel $label ok" >"$out.status"
}
export -f draw dos
export work corpus gdiref here

list() {
  cd "$corpus"
  ls libwmf/*.wmf libemf2svg/emf/*.emf libemf2svg/emf-ea/*.emf libemf2svg/libuemf-ref/*.?mf \
     pillow/wmf-emf/*.?mf libgdiplus/*.?mf image-rs/ico/*.ico pillow/ico/*.ico libgdiplus/*.ico
}

# Natural sizes first (they decide the capped size), then both sizes in parallel.
rm -f "$here"/*.png
list | while read -r rel; do
  nat=$(timeout 300 wine "$work/gdiplay.exe" "$(dos "$corpus/$rel")" 1 1 "$(dos "$work/n.bmp")" \
        "$(dos "$work/n2.bmp")" 2>/dev/null | tr -d '\r' | grep '^natural ' || true)
  if [ -z "$nat" ]; then echo "$rel refused"; continue; fi
  read -r _ w h <<<"$nat"
  W=$w H=$h
  if [ "$w" -gt $kMaxSide ] || [ "$h" -gt $kMaxSide ]; then
    if [ "$w" -ge "$h" ]; then W=$kMaxSide H=$(( (h * kMaxSide + w / 2) / w )); else H=$kMaxSide W=$(( (w * kMaxSide + h / 2) / h )); fi
  fi
  echo "$rel $w $h $W $H"
done >"$work/naturals"

awk '$2 != "refused" { print $1, "natural", $4, $5; print $1, "300x200", 300, 200 }' "$work/naturals" |
  xargs -P "$jobs" -L 1 bash -c 'draw "$@"' _

{
  echo "# file	natural_w	natural_h	size	w	h	reference	runs	note"
  while read -r rel a b c d; do
    if [ "$a" = refused ]; then echo "$rel	0	0	-	0	0	-	0	refused"; continue; fi
    stem=$(echo "$rel" | tr '/.' '__')
    for label in natural 300x200; do
      read -r _ _ st rest <"$work/$stem.$label.status"
      read -r _ w h < <(grep '^size ' "$work/$stem.$label.txt")
      runs=$(grep '^runs ' "$work/$stem.$label.txt" | cut -d' ' -f2)
      if [ "$st" = ok ]; then png=$stem.$label.png note=-; else png=- note=$st; fi
      echo "$rel	$a	$b	$label	$w	$h	$png	$runs	$note"
    done
  done <"$work/naturals"
} >"$here/references.tsv"

{
  echo "# file	size	run	left	top	right	bottom (pixels each text record changed; - none)"
  while read -r rel a _; do
    [ "$a" = refused ] && continue
    stem=$(echo "$rel" | tr '/.' '__')
    for label in natural 300x200; do
      { grep '^run ' "$work/$stem.$label.txt" || true; } | while read -r _ i l t r b; do
        echo "$rel	$label	$i	$l	${t:--}	${r:--}	${b:--}"
      done
    done
  done <"$work/naturals"
} >"$here/runs.tsv"
cat "$work"/*.status | grep -v ' ok$' || true
