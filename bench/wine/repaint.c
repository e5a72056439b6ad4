/* The Windows side of bench/repaint-vs-wine: N repaints of an enhanced metafile into a
   W x H 32-bit DIB section as the pane makes them (its colour, then PlayEnhMetaFile over
   the whole bitmap), one time a line in milliseconds. The file is read once, before the
   first repaint; the program's start is not timed.
   Build as the platform was built: i686-w64-mingw32-gcc -O2 -o repaint.exe repaint.c -lgdi32 */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char **argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: repaint FILE.emf W H N\n");
    return 2;
  }
  const int w = atoi(argv[2]), h = atoi(argv[3]), n = atoi(argv[4]);
  HENHMETAFILE emf = GetEnhMetaFileA(argv[1]);
  if (!emf || w <= 0 || h <= 0) {
    fprintf(stderr, "cannot load %s\n", argv[1]);
    return 1;
  }
  BITMAPINFO bi;
  ZeroMemory(&bi, sizeof bi);
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void *bits;
  HDC dc = CreateCompatibleDC(NULL);
  SelectObject(dc, CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0));
  HBRUSH pane = CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
  RECT all = {0, 0, w, h};
  LARGE_INTEGER freq, a, b;
  QueryPerformanceFrequency(&freq);
  for (int i = 0; i < n; i++) {
    QueryPerformanceCounter(&a);
    FillRect(dc, &all, pane);
    PlayEnhMetaFile(dc, emf, &all);
    GdiFlush();
    QueryPerformanceCounter(&b);
    printf("%.3f\n", (double)(b.QuadPart - a.QuadPart) * 1000.0 / (double)freq.QuadPart);
  }
  return 0;
}
