#!/bin/bash
# Renders the reference PNGs of the metafile conformance test through Windows GDI
# under Wine (tools/gdiref.c of the shared folder, built with mingw as its README says).
# Usage: make-references.sh GDIREF_EXE OUTDIR > log; one line per file:
#   <file> ok <natural w> <natural h> <reference w> <reference h>
set -u
gdiref=$1 out=$2
export WINEPREFIX=${WINEPREFIX:-/tmp/metafile-ref-wine} WINEDEBUG=-all
C=$(cd "$(dirname "$0")/../../../../shared/corpus" && pwd)
mkdir -p "$out"
list=$(ls $C/libwmf/*.wmf $C/libgdiplus/*.?mf $C/pillow/wmf-emf/*.?mf $C/libemf2svg/libuemf-ref/test_mm_*.emf \
          $C/libemf2svg/emf/test-0[0-4]?.emf $C/libemf2svg/emf-ea/*.emf)
for f in $list; do
  rel=${f#$C/}; name=$(echo "$rel" | tr '/.' '__')
  nat=$(timeout 60 wine "$gdiref" "Z:${f//\//\\}" 'Z:\tmp\metafile-nat.bmp' 2>/dev/null | grep natural | tr -d "\r")
  [ -z "$nat" ] && { echo "$rel refused-or-crashed"; continue; }
  set -- $nat; w=$2; h=$3
  if [ "$w" -le 0 ] || [ "$h" -le 0 ]; then echo "$rel bad-size $w $h"; continue; fi
  # At most 256 pixels on the longer side, keeping the proportions.
  if [ $w -ge $h ]; then W=256; H=$(( (h*256 + w/2) / w )); else H=256; W=$(( (w*256 + h/2) / h )); fi
  [ $H -lt 1 ] && H=1; [ $W -lt 1 ] && W=1
  if timeout 60 wine "$gdiref" "Z:${f//\//\\}" 'Z:\tmp\metafile-ref.bmp' $W $H >/dev/null 2>&1; then
    /usr/bin/convert /tmp/metafile-ref.bmp "$out/${name}.png" && echo "$rel ok $w $h $W $H"
  else echo "$rel failed-at-size"; fi
done
