#!/bin/bash
# Draws each case of cases.tsv with Windows GDI under 32-bit Wine (the shared tools/gdiref.c,
# built 32-bit), on white, into the PNGs the playback test reads. Never run by the tests.
# Usage: make-references.sh [GDIREF_EXE]   (default /work/wine/gdiref.exe)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
gdiref=${1:-/work/wine/gdiref.exe}
export WINEPREFIX=${WINEPREFIX:-/work/wine/gdi-exact} WINEARCH=win32 WINEDEBUG=-all
python3 "$here/make-fixtures.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grep -v '^#' "$here/cases.tsv" | while read -r fixture w h _; do
  stem=${fixture%.*}
  wine "$gdiref" "Z:${here//\//\\}\\$fixture" "Z:${work//\//\\}\\out.bmp" "$w" "$h" ffffff >/dev/null </dev/null
  /usr/bin/convert "$work/out.bmp" -strip "PNG24:$here/$stem.${w}x$h.png"
done
