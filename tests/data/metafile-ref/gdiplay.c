/* gdiplay: draws a metafile or an icon through Windows GDI, record by record, for the
   pixel references of the conformance test. Never part of a test run: built with
   i686-w64-mingw32-gcc and run under 32-bit Wine by make-references.sh.

   usage: gdiplay IN W H OUT-PICTURE.bmp OUT-GEOMETRY.bmp
   W H = 0 0: the natural size. Both pictures on the pane colour C0C0C0; the geometry is
   the picture played without its text records. Prints "natural W H", "size W H", then
   "run I L T R B" per text record (the box of the pixels it changed, R and B exclusive;
   "run I -" when it changed none) and "runs N". An icon has no runs and no geometry file.
   Exit 0 ok, 2 refused, 1 usage or i/o. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

#define PANE RGB(192, 192, 192)
#ifndef EMR_SMALLTEXTOUT
#define EMR_SMALLTEXTOUT 108
#endif

static unsigned char *slurp(const wchar_t *p, DWORD *n) {
  HANDLE h = CreateFileW(p, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  if (h == INVALID_HANDLE_VALUE) return NULL;
  DWORD sz = GetFileSize(h, NULL), got = 0;
  unsigned char *b = malloc(sz + 1);
  if (!b || !ReadFile(h, b, sz, &got, NULL) || got != sz) {
    CloseHandle(h);
    free(b);
    return NULL;
  }
  CloseHandle(h);
  *n = sz;
  return b;
}

typedef struct {
  HDC dc;
  HBITMAP bm;
  DWORD *bits;
  int w, h;
} Surface;

static int make_surface(Surface *s, int w, int h) {
  BITMAPINFO bi;
  memset(&bi, 0, sizeof bi);
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  s->dc = CreateCompatibleDC(NULL);
  s->bm = CreateDIBSection(s->dc, &bi, DIB_RGB_COLORS, (void **)&s->bits, NULL, 0);
  if (!s->bm) return 0;
  SelectObject(s->dc, s->bm);
  RECT r = {0, 0, w, h};
  HBRUSH br = CreateSolidBrush(PANE);
  FillRect(s->dc, &r, br);
  DeleteObject(br);
  s->w = w;
  s->h = h;
  return 1;
}

static int save(const wchar_t *out, const Surface *s) {
  int stride = (s->w * 3 + 3) & ~3;
  DWORD img = (DWORD)stride * s->h;
  BITMAPFILEHEADER fh = {0x4D42, 14 + 40 + img, 0, 0, 54};
  BITMAPINFOHEADER ih;
  memset(&ih, 0, sizeof ih);
  ih.biSize = 40;
  ih.biWidth = s->w;
  ih.biHeight = s->h;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biSizeImage = img;
  GdiFlush();
  FILE *f = _wfopen(out, L"wb");
  if (!f) return 1;
  fwrite(&fh, 14, 1, f);
  fwrite(&ih, 40, 1, f);
  unsigned char *row = calloc(stride, 1);
  for (int y = s->h - 1; y >= 0; y--) {
    for (int x = 0; x < s->w; x++) memcpy(row + 3 * x, s->bits + (size_t)y * s->w + x, 3);
    fwrite(row, stride, 1, f);
  }
  free(row);
  return fclose(f) != 0;
}

static int is_text(DWORD type) {
  return type == EMR_EXTTEXTOUTA || type == EMR_EXTTEXTOUTW || type == EMR_POLYTEXTOUTA || type == EMR_POLYTEXTOUTW ||
         type == EMR_SMALLTEXTOUT;
}

typedef struct {
  Surface *s;
  DWORD *before;
  int runs;
  int keep_text;
} Play;

static int CALLBACK each_record(HDC dc, HANDLETABLE *table, const ENHMETARECORD *rec, int objects, LPARAM arg) {
  Play *p = (Play *)arg;
  if (!is_text(rec->iType)) {
    PlayEnhMetaFileRecord(dc, table, rec, objects);
    return 1;
  }
  if (!p->keep_text) return 1;
  size_t n = (size_t)p->s->w * p->s->h;
  GdiFlush();
  memcpy(p->before, p->s->bits, n * 4);
  PlayEnhMetaFileRecord(dc, table, rec, objects);
  GdiFlush();
  int l = p->s->w, t = p->s->h, r = -1, b = -1;
  for (int y = 0; y < p->s->h; y++) {
    const DWORD *now = p->s->bits + (size_t)y * p->s->w, *was = p->before + (size_t)y * p->s->w;
    if (!memcmp(now, was, (size_t)p->s->w * 4)) continue;
    for (int x = 0; x < p->s->w; x++) {
      if (((now[x] ^ was[x]) & 0xFFFFFF) == 0) continue;
      if (x < l) l = x;
      if (x > r) r = x;
      if (y < t) t = y;
      b = y;
    }
  }
  if (r < 0) printf("run %d -\n", p->runs);
  else printf("run %d %d %d %d %d\n", p->runs, l, t, r + 1, b + 1);
  p->runs++;
  return 1;
}

static int draw_icon(const wchar_t *in, int w, int h, const wchar_t *out) {
  int is = GetSystemMetrics(SM_CXICON);
  HICON ic = LoadImageW(NULL, in, IMAGE_ICON, is, is, LR_LOADFROMFILE);
  if (!ic) {
    fprintf(stderr, "refused: LoadImage(IMAGE_ICON) failed, err %lu\n", GetLastError());
    return 2;
  }
  printf("natural %d %d\n", is, is);
  if (!w) w = h = is;
  printf("size %d %d\nruns 0\n", w, h);
  Surface s;
  if (!make_surface(&s, w, h)) return 1;
  DrawIconEx(s.dc, 0, 0, ic, is, is, 0, NULL, DI_NORMAL);
  return save(out, &s);
}

int wmain(int argc, wchar_t **argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: gdiplay IN W H OUT-PICTURE.bmp OUT-GEOMETRY.bmp\n");
    return 1;
  }
  const wchar_t *in = argv[1], *ext = wcsrchr(in, L'.');
  int W = _wtoi(argv[2]), H = _wtoi(argv[3]);
  if (!ext) return 1;
  if (!_wcsicmp(ext, L".ico")) return draw_icon(in, W, H, argv[4]);
  DWORD n = 0;
  unsigned char *d = slurp(in, &n);
  if (!d) {
    fprintf(stderr, "cannot read\n");
    return 1;
  }
  HENHMETAFILE emf = NULL;
  int nw = 0, nh = 0;
  /* As the picture class plays each kind: a placeable file converted with its box as
     the picture's size, an enhanced one sized by its frame through its reference device. */
  if (n >= 22 && *(DWORD *)d == 0x9AC6CDD7u) {
    WORD *p = (WORD *)d;
    short l = p[3], t = p[4], r = p[5], btm = p[6];
    int inch = p[7] ? p[7] : 1440;
    HDC screen = GetDC(NULL);
    int ppi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(NULL, screen);
    nw = MulDiv(r - l, ppi, inch);
    nh = MulDiv(btm - t, ppi, inch);
    METAFILEPICT mfp = {MM_ANISOTROPIC, MulDiv(r - l, 2540, inch), MulDiv(btm - t, 2540, inch), NULL};
    emf = SetWinMetaFileBits(n - 22, d + 22, NULL, &mfp);
  } else if (n >= 88 && *(DWORD *)d == 1 && *(DWORD *)(d + 40) == 0x464D4520u) {
    emf = SetEnhMetaFileBits(n, d);
    if (emf) {
      ENHMETAHEADER eh;
      GetEnhMetaFileHeader(emf, sizeof eh, &eh);
      nw = MulDiv(eh.rclFrame.right - eh.rclFrame.left, eh.szlDevice.cx, eh.szlMillimeters.cx * 100);
      nh = MulDiv(eh.rclFrame.bottom - eh.rclFrame.top, eh.szlDevice.cy, eh.szlMillimeters.cy * 100);
    }
  }
  if (!emf) {
    fprintf(stderr, "refused: not a metafile GDI reads\n");
    return 2;
  }
  printf("natural %d %d\n", nw, nh);
  int w = W ? W : nw, h = H ? H : nh;
  if (w <= 0 || h <= 0 || w > 20000 || h > 20000) {
    fprintf(stderr, "refused: bad size %dx%d\n", w, h);
    return 2;
  }
  printf("size %d %d\n", w, h);
  fflush(stdout);
  RECT rc = {0, 0, w, h};
  Surface s;
  Play p = {&s, NULL, 0, 1};
  if (!make_surface(&s, w, h)) return 1;
  p.before = malloc((size_t)w * h * 4);
  if (!p.before) return 1;
  EnumEnhMetaFile(s.dc, emf, each_record, &p, &rc);
  printf("runs %d\n", p.runs);
  fflush(stdout);
  if (save(argv[4], &s)) return 1;
  DeleteDC(s.dc);
  DeleteObject(s.bm);
  Surface g;
  Play q = {&g, NULL, 0, 0};
  if (!make_surface(&g, w, h)) return 1;
  EnumEnhMetaFile(g.dc, emf, each_record, &q, &rc);
  return save(argv[5], &g);
}
