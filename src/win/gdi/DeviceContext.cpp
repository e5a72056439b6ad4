// Device contexts: creation over DIBs, object selection, saved states, and the simple attributes.
#include <algorithm>

#include "win/gdi/GdiObject.h"

namespace gdi {

namespace {

// The 1 x 1 monochrome bitmap that a new memory DC holds.
std::shared_ptr<BitmapObject> DefaultBitmap() {
  // Built once, on the first call, and shared by all memory DCs. The static pointer keeps it alive
  // for the rest of the program, whichever DCs come and go.
  static const std::shared_ptr<BitmapObject> bitmap = [] {
    auto b = std::make_shared<BitmapObject>();
    auto dib = std::make_shared<Dib>(1, 1);
    // The single pixel is white with its top byte set.
    dib->Bits()[0] = 0xFFFFFFFF;
    b->pixels = dib;
    b->monochrome = true;
    // The stock flag is what DcObject::Surface() tests to refuse drawing here, so no DC can change
    // the pixel that the others share.
    b->stock = true;
    Register(b);
    return b;
  }();
  return bitmap;
}

// Fills the four selections that both kinds of DC need. The bitmap is left unset on purpose:
// CreateCompatibleDC adds one, while a DC over a target Dib keeps none.
void InitState(DcState& s) {
  s.pen = std::static_pointer_cast<PenObject>(StockObject(BLACK_PEN));
  s.brush = std::static_pointer_cast<BrushObject>(StockObject(WHITE_BRUSH));
  s.font = std::static_pointer_cast<FontObject>(StockObject(SYSTEM_FONT));
  s.palette = std::static_pointer_cast<PaletteObject>(StockObject(DEFAULT_PALETTE));
}

// Runs f on the DC behind the handle, or returns failure without calling f when the lookup finds
// none. T is deduced from failure alone, so that argument also fixes the type to which the result
// of f is converted. The local pointer d keeps the DC alive while f runs.
template <typename T, typename F>
T WithDc(HDC dc, T failure, F&& f) {
  auto d = LookupDC(dc);
  if (!d) return failure;
  return f(*d);
}

// Returns the old value by copy. For the shared pointers in SelectObject this keeps the replaced
// object alive until its handle has been read, even if the DC held the last reference.
template <typename T>
T Swap(T& field, T value) {
  const T old = field;
  field = value;
  return old;
}

}  // namespace

// Gives the pixels to draw into, or null when there are none. A memory DC goes through Writable()
// of its bitmap, so code that only needs dimensions should use SurfaceSize() instead.
Dib* DcObject::Surface() {
  if (!memory) return target;
  if (!state.bitmap || state.bitmap->stock) return nullptr;  // drawing into the default bitmap is not worth it
  return state.bitmap->Writable();
}

// Reads the dimensions without asking for writable pixels. The default bitmap counts as 1 x 1 here
// although Surface() returns null for it; a DC with no surface gives 0 x 0.
SIZE DcObject::SurfaceSize() const {
  const Dib* surface = memory ? (state.bitmap ? state.bitmap->pixels.get() : nullptr) : target;
  return {surface ? surface->Width() : 0, surface ? surface->Height() : 0};
}

// Applies one rectangle to the DC's own clip and, where it can, to the cached effective clip too,
// which spares EffectiveClip() a full rebuild after each call.
bool DcObject::ClipRect(const RECT& rect, int mode) {
  const SIZE size = SurfaceSize();
  // No clip means the whole surface.
  if (!state.clip) state.clip = Region(RECT{0, 0, size.cx, size.cy});
  // On failure the cached clip has not been touched yet, so it is not marked dirty.
  if (!state.clip->CombineRect(rect, mode)) return false;
  // (surface and clip and meta clip) op rect is the cached result op rect.
  const bool cached = !clipDirty && effectiveClip && size == clipSurface;
  // The short circuit matters: effectiveClip is dereferenced only when it is known to be there. If
  // the cache was stale or its update fails, the flag makes the next EffectiveClip() rebuild it.
  if (!cached || !effectiveClip->CombineRect(rect, mode)) clipDirty = true;
  return true;
}

// Intersects surface, clip and meta clip on demand and keeps the result. For a 100 x 80 surface
// and a clip of (10, 10, 200, 200) it holds (10, 10, 100, 80). The reference points into the DC,
// so it must not be used after the DC is gone or its clip has changed.
const Region& DcObject::EffectiveClip() {
  const SIZE size = SurfaceSize();
  // A target Dib may be reallocated at another size between calls: the clip follows it.
  if (clipDirty || !effectiveClip || size != clipSurface) {
    // The size is remembered with the result; ClipRect() compares it too before it updates the
    // cache in place.
    clipSurface = size;
    Region r(RECT{0, 0, size.cx, size.cy});
    if (state.clip) Region::Combine(r, *state.clip, RGN_AND, r);
    if (state.metaClip) Region::Combine(r, *state.metaClip, RGN_AND, r);
    effectiveClip = std::move(r);
    clipDirty = false;
  }
  return *effectiveClip;
}

// The DC stores the bare pointer and does not own the Dib, so the caller must keep the target
// alive as long as the DC may be used.
HDC CreateDibDC(Dib* target) {
  if (!target) return nullptr;
  auto dc = std::make_shared<DcObject>();
  dc->target = target;
  InitState(dc->state);
  return static_cast<HDC>(Register(std::move(dc)));
}

// The result is borrowed: it belongs to the DC's target or selected bitmap. It is null for an
// unknown handle and for a memory DC that still holds its default bitmap.
Dib* GetDibOfDC(HDC dc) {
  auto d = LookupDC(dc);
  return d ? d->Surface() : nullptr;
}

}  // namespace gdi

using namespace gdi;

// The reference DC is ignored, since surfaces here share one pixel format. Nothing can be drawn
// until a real bitmap is selected.
HDC CreateCompatibleDC(HDC) {
  auto dc = std::make_shared<DcObject>();
  dc->memory = true;
  InitState(dc->state);
  // Must be set before the handle is given out: SelectObject, GetCurrentObject and GetDeviceCaps
  // dereference the bitmap of a memory DC without a test.
  dc->state.bitmap = DefaultBitmap();
  return static_cast<HDC>(Register(std::move(dc)));
}

BOOL DeleteDC(HDC dc) {
  // Keeps a handle that is not a DC from being unregistered through this call.
  if (!LookupDC(dc)) return FALSE;
  return Unregister(dc) ? TRUE : FALSE;
}

int SaveDC(HDC dc) {
  return WithDc(dc, 0, [](DcObject& d) {
    // Bounded so a metafile that only saves cannot grow memory without end.
    if (d.saved.size() >= 4096) return 0;
    // A full copy, whose shared pointers keep the selected objects alive while the state is saved.
    // The level returned counts from 1, which leaves 0 for failure.
    d.saved.push_back(d.state);
    return static_cast<int>(d.saved.size());
  });
}

BOOL RestoreDC(HDC dc, int savedDc) {
  return WithDc(dc, FALSE, [&](DcObject& d) {
    const int depth = static_cast<int>(d.saved.size());
    // Negative values count back from the newest save. With three saved, -1 gives level 3 and -3
    // gives level 1; -4 gives 0, which the next line refuses, as it does a plain 0.
    const int level = savedDc < 0 ? depth + 1 + savedDc : savedDc;
    if (level <= 0 || level > depth) return FALSE;
    d.state = std::move(d.saved[static_cast<std::size_t>(level - 1)]);
    // Drops the restored level and those above it: restoring level 2 of 3 leaves one saved state.
    d.saved.resize(static_cast<std::size_t>(level - 1));
    // The restored state may bring another clip, meta clip or bitmap, so the cached effective clip
    // no longer holds.
    d.ClipChanged();
    return TRUE;
  });
}

// Returns the handle of the object replaced, so that the caller can select it back; for a region
// it returns the kind of the resulting clip instead. The static casts rely on kind matching the
// real type of the object.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
  auto d = LookupDC(static_cast<HDC>(dc));
  std::shared_ptr<GdiObject> object = Lookup(obj);
  if (!d || !object) return nullptr;
  DcState& s = d->state;
  switch (object->kind) {
    case ObjectKind::Pen: return Swap(s.pen, std::static_pointer_cast<PenObject>(object))->handle;
    case ObjectKind::Brush: return Swap(s.brush, std::static_pointer_cast<BrushObject>(object))->handle;
    case ObjectKind::Font: return Swap(s.font, std::static_pointer_cast<FontObject>(object))->handle;
    case ObjectKind::Bitmap: {
      // This test also guards s.bitmap below, which is unset in a DC over a target Dib.
      if (!d->memory) return nullptr;
      auto bitmap = std::static_pointer_cast<BitmapObject>(object);
      if (!bitmap->pixels) return nullptr;
      HGDIOBJ old = s.bitmap->handle;
      s.bitmap = bitmap;
      // The selection resets the clip to the new surface, as the platform does.
      s.clip.reset();
      // Needed even when both bitmaps have the same size, because EffectiveClip() would then see
      // no change and keep the old clip.
      d->ClipChanged();
      return old;
    }
    case ObjectKind::Region: {
      const int kind = SelectClipRgn(dc, static_cast<HRGN>(obj));
      return kind == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(kind));
    }
    default: return nullptr;
  }
}

// Handles are read without null tests, relying on InitState and on SelectObject never storing a
// null object.
HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  return WithDc(dc, HGDIOBJ{nullptr}, [&](DcObject& d) -> HGDIOBJ {
    switch (type) {
      case OBJ_PEN:
      case OBJ_EXTPEN: return d.state.pen->handle;
      case OBJ_BRUSH: return d.state.brush->handle;
      case OBJ_FONT: return d.state.font->handle;
      case OBJ_PAL: return d.state.palette->handle;
      // A DC over a target Dib has no bitmap object to name.
      case OBJ_BITMAP: return d.memory ? d.state.bitmap->handle : nullptr;
      default: return nullptr;
    }
  });
}

int GetDeviceCaps(HDC dc, int index) {
  return WithDc(dc, 0, [&](DcObject& d) {
    const Dib* surface = d.memory ? d.state.bitmap->pixels.get() : d.target;
    const int w = surface ? surface->Width() : 0, h = surface ? surface->Height() : 0;
    switch (index) {
      case DRIVERVERSION: return 0x400;
      case TECHNOLOGY: return DT_RASDISPLAY;
      case HORZRES:
      case DESKTOPHORZRES: return w;
      case VERTRES:
      case DESKTOPVERTRES: return h;
      // Millimetres at 96 dots per inch: w * 25.4 / 96 in whole numbers, with 480 added to round
      // to nearest. A width of 1920 gives 488160 / 960 = 508. The LL suffix keeps the product from
      // overflowing an int.
      case HORZSIZE: return static_cast<int>((w * 254LL + 480) / 960);
      case VERTSIZE: return static_cast<int>((h * 254LL + 480) / 960);
      case BITSPIXEL: return 32;
      case PLANES: return 1;
      case NUMBRUSHES:
      case NUMPENS:
      case NUMCOLORS: return -1;
      case NUMFONTS: return 0;
      case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
      case LOGPIXELSX:
      // Must agree with the 960 used for HORZSIZE and VERTSIZE, which is ten times this value.
      case LOGPIXELSY: return 96;
      case SIZEPALETTE:
      case NUMRESERVED: return 0;
      case COLORRES: return 24;
      default: return 0;
    }
  });
}

// Returns the previous colour, or CLR_INVALID for an unknown DC. The value is stored as given,
// without a check.
COLORREF SetDCBrushColor(HDC dc, COLORREF c) {
  return WithDc(dc, CLR_INVALID, [&](DcObject& d) { return Swap(d.state.dcBrushColor, c); });
}
COLORREF SetDCPenColor(HDC dc, COLORREF c) {
  return WithDc(dc, CLR_INVALID, [&](DcObject& d) { return Swap(d.state.dcPenColor, c); });
}
COLORREF GetDCBrushColor(HDC dc) {
  return WithDc(dc, CLR_INVALID, [](DcObject& d) { return d.state.dcBrushColor; });
}
COLORREF GetDCPenColor(HDC dc) {
  return WithDc(dc, CLR_INVALID, [](DcObject& d) { return d.state.dcPenColor; });
}

COLORREF SetTextColor(HDC dc, COLORREF c) {
  return WithDc(dc, CLR_INVALID, [&](DcObject& d) { return Swap(d.state.textColor, c); });
}
COLORREF GetTextColor(HDC dc) {
  return WithDc(dc, CLR_INVALID, [](DcObject& d) { return d.state.textColor; });
}
COLORREF SetBkColor(HDC dc, COLORREF c) {
  return WithDc(dc, CLR_INVALID, [&](DcObject& d) { return Swap(d.state.bkColor, c); });
}
COLORREF GetBkColor(HDC dc) {
  return WithDc(dc, CLR_INVALID, [](DcObject& d) { return d.state.bkColor; });
}

int SetBkMode(HDC dc, int mode) {
  // Modes are checked before the lookup. Neither valid mode is 0, so 0 can only mean failure.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return WithDc(dc, 0, [&](DcObject& d) { return Swap(d.state.bkMode, mode); });
}
int GetBkMode(HDC dc) {
  return WithDc(dc, 0, [](DcObject& d) { return d.state.bkMode; });
}

UINT SetTextAlign(HDC dc, UINT align) {
  // Failure cannot be 0 here, because 0 is a valid alignment (left and top).
  return WithDc(dc, GDI_ERROR_UINT, [&](DcObject& d) { return Swap(d.state.textAlign, align); });
}
UINT GetTextAlign(HDC dc) {
  return WithDc(dc, GDI_ERROR_UINT, [](DcObject& d) { return d.state.textAlign; });
}

int SetTextCharacterExtra(HDC dc, int extra) {
  // An extra of 0 is the ordinary case, so failure needs a value of its own.
  return WithDc(dc, static_cast<int>(0x80000000), [&](DcObject& d) { return Swap(d.state.charExtra, extra); });
}
int GetTextCharacterExtra(HDC dc) {
  return WithDc(dc, static_cast<int>(0x80000000), [](DcObject& d) { return d.state.charExtra; });
}

BOOL SetTextJustification(HDC dc, int breakExtra, int breakCount) {
  return WithDc(dc, FALSE, [&](DcObject& d) {
    // A count of zero or less clears both fields, so a nonzero extra is only ever stored with a
    // positive count: (12, 3) is kept, (12, 0) becomes (0, 0).
    d.state.breakExtra = breakCount > 0 ? breakExtra : 0;
    d.state.breakCount = std::max(breakCount, 0);
    return TRUE;
  });
}

DWORD SetMapperFlags(HDC dc, DWORD flags) {
  return WithDc(dc, GDI_ERROR_UINT, [&](DcObject& d) { return Swap(d.state.mapperFlags, flags); });
}

int SetROP2(HDC dc, int rop2) {
  // The raster operations are consecutive numbers, so a range test covers them.
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  return WithDc(dc, 0, [&](DcObject& d) { return Swap(d.state.rop2, rop2); });
}
int GetROP2(HDC dc) {
  return WithDc(dc, 0, [](DcObject& d) { return d.state.rop2; });
}

int SetPolyFillMode(HDC dc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return WithDc(dc, 0, [&](DcObject& d) { return Swap(d.state.polyFillMode, mode); });
}
int GetPolyFillMode(HDC dc) {
  return WithDc(dc, 0, [](DcObject& d) { return d.state.polyFillMode; });
}

int SetStretchBltMode(HDC dc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return WithDc(dc, 0, [&](DcObject& d) { return Swap(d.state.stretchMode, mode); });
}
int GetStretchBltMode(HDC dc) {
  return WithDc(dc, 0, [](DcObject& d) { return d.state.stretchMode; });
}

int SetArcDirection(HDC dc, int direction) {
  if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) return 0;
  return WithDc(dc, 0, [&](DcObject& d) { return Swap(d.state.arcDirection, direction); });
}
int GetArcDirection(HDC dc) {
  return WithDc(dc, 0, [](DcObject& d) { return d.state.arcDirection; });
}

BOOL SetMiterLimit(HDC dc, FLOAT limit, FLOAT* old) {
  // Written as a negated comparison so that NaN is refused along with limits below 1.
  if (!(limit >= 1.0f)) return FALSE;
  return WithDc(dc, FALSE, [&](DcObject& d) {
    // Read before the overwrite; on failure *old is left as it was.
    if (old) *old = d.state.miterLimit;
    d.state.miterLimit = limit;
    return TRUE;
  });
}
BOOL GetMiterLimit(HDC dc, FLOAT* limit) {
  // The comma expression stores the limit and then yields TRUE; a null pointer gives FALSE.
  return WithDc(dc, FALSE, [&](DcObject& d) { return limit ? (*limit = d.state.miterLimit, TRUE) : FALSE; });
}

DWORD SetLayout(HDC dc, DWORD layout) {
  // Right-to-left layout is recorded but not applied: our pictures and forms are left-to-right.
  return WithDc(dc, GDI_ERROR_UINT, [&](DcObject& d) { return Swap(d.state.layout, layout); });
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old) {
  return WithDc(dc, FALSE, [&](DcObject& d) {
    if (old) *old = d.state.brushOrg;
    d.state.brushOrg = {x, y};
    return TRUE;
  });
}
BOOL GetBrushOrgEx(HDC dc, LPPOINT org) {
  return WithDc(dc, FALSE, [&](DcObject& d) { return org ? (*org = d.state.brushOrg, TRUE) : FALSE; });
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old) {
  return WithDc(dc, FALSE, [&](DcObject& d) {
    if (old) *old = d.state.current;
    d.state.current = {x, y};
    d.state.path.figureOpen = false;  // the next line starts a new figure
    return TRUE;
  });
}
BOOL GetCurrentPositionEx(HDC dc, LPPOINT pos) {
  return WithDc(dc, FALSE, [&](DcObject& d) { return pos ? (*pos = d.state.current, TRUE) : FALSE; });
}
