#!/bin/bash
# Draws the files beside this script with Windows GDI under 32-bit Wine (the shared
# tools/gdiref.c built 32-bit): icons at the standard size on C0C0C0, metafiles at 300 x 200
# on white, as <file stem>.png. Never run by the tests.
# Usage: make-references.sh [GDIREF_EXE]   (default /work/wine/gdiref.exe)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
gdiref=${1:-/work/wine/gdiref.exe}
export WINEPREFIX=${WINEPREFIX:-/work/wine/gdi-exact} WINEARCH=win32 WINEDEBUG=-all
python3 "$here/make-files.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for f in "$here"/*.ico "$here"/*.emf; do
  stem=$(basename "${f%.*}")
  case $f in *.ico) size="0 0 c0c0c0" ;; *) size="300 200 ffffff" ;; esac
  # shellcheck disable=SC2086
  wine "$gdiref" "Z:${f//\//\\}" "Z:${work//\//\\}\\out.bmp" $size >/dev/null </dev/null
  /usr/bin/convert "$work/out.bmp" -strip "PNG24:$here/$stem.png"
done
