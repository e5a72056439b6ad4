#!/bin/bash
# Draws each case of cases.tsv with Windows GDI under 32-bit Wine (the shared tools/gdiref.c,
# built 32-bit) into the PNGs the playback test reads: on white, or for a `runs` case with
# ../metafile-ref/gdiplay.c on the pane colour, its geometry as the PNG and each text
# record's box in <stem>.<width>x<height>.runs. Never run by the tests.
# Usage: make-references.sh [GDIREF_EXE]   (default /work/wine/gdiref.exe)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
gdiref=${1:-/work/wine/gdiref.exe}
export WINEPREFIX=${WINEPREFIX:-/work/wine/gdi-exact} WINEARCH=win32 WINEDEBUG=-all
python3 "$here/make-fixtures.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Glyphs in one colour, as ../metafile-ref/make-references.sh explains.
cat >"$work/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font"><edit name="antialias" mode="assign"><bool>false</bool></edit></match>
</fontconfig>
CONF
export FONTCONFIG_FILE=$work/fonts.conf
i686-w64-mingw32-gcc -O2 -Wall -municode -o "$work/gdiplay.exe" "$here/../metafile-ref/gdiplay.c" -lgdi32 -luser32
dos() { echo "Z:${1//\//\\}"; }
grep -v '^#' "$here/cases.tsv" | while read -r fixture w h kind; do
  stem=${fixture%.*}
  if [ "${kind:-}" = runs ]; then
    wine "$work/gdiplay.exe" "$(dos "$here/$fixture")" "$w" "$h" "$(dos "$work/p.bmp")" "$(dos "$work/out.bmp")" \
      </dev/null | tr -d '\r' | awk '$1 == "run" { $1 = ""; $2 = ""; sub(/^  /, ""); print }' >"$here/$stem.${w}x$h.runs"
  else
    wine "$gdiref" "$(dos "$here/$fixture")" "$(dos "$work/out.bmp")" "$w" "$h" ffffff >/dev/null </dev/null
  fi
  /usr/bin/convert "$work/out.bmp" -strip "PNG24:$here/$stem.${w}x$h.png"
done
