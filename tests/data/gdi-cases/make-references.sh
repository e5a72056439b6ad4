#!/bin/sh
# Draws every case of cases.txt through Windows GDI with gdiref (a 32-bit build of the
# shared tools/gdiref.c) under 32-bit Wine, on the pane's grey; for a case marked refused,
# checks that Windows refuses it too. Never run by the tests.
#   WINEPREFIX=/path/to/a/win32/prefix GDIREF=/path/to/gdiref.exe ./make-references.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?set WINEPREFIX to a prefix of your own}"
: "${GDIREF:?set GDIREF to the 32-bit gdiref.exe}"
export WINEPREFIX WINEARCH=win32 WINEDEBUG=-all
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
grep -v '^#' "$here/cases.txt" | while read -r fixture width height; do
  [ -n "$fixture" ] || continue
  if [ "$width" = refused ]; then
    status=0
    wine "$GDIREF" "$here/$fixture" "$scratch/out.bmp" >/dev/null 2>&1 || status=$?
    [ "$status" -eq 2 ] || { echo "$fixture: Windows does not refuse it (exit $status)" >&2; exit 1; }
    continue
  fi
  wine "$GDIREF" "$here/$fixture" "$here/$fixture.${width}x$height.bmp" "$width" "$height" C0C0C0 >/dev/null
done
