// The handle registry, stock objects, and creation, selection and deletion of GDI objects.
#include "win/gdi/GdiObject.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "win/gdi/Transform.h"

namespace gdi {

namespace {

// Keeps GDI objects in a process-wide table that maps numeric handles to shared pointers, and
// builds, describes and deletes them through it. A creation call checks its arguments, fills an
// object and passes it to Register, which issues the handle; later calls turn the handle back into
// an object with Lookup, so a stale handle finds nothing. Deleting removes only the table's
// reference, and whoever still holds a shared pointer keeps the object alive. The mutex guards the
// table and the next id, not the contents of the objects. Bitmaps can share a read-only picture
// until Writable gives them their own copy.
struct Registry {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<GdiObject>> objects;
  std::uintptr_t next = 0x10000;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // outlives every static that may free handles
  return *registry;
}

// Upcasts a finished object and registers it. Callers cast the returned pointer to their own
// handle type, so T must match the handle kind they return.
template <typename T>
void* Make(std::shared_ptr<T> object) {
  return Register(std::move(object));
}

// The New... helpers build objects that have no handle yet. Creation calls pass them to Make,
// while StockObject marks its objects as stock before registering them.
std::shared_ptr<PenObject> NewPen(DWORD style, int width, COLORREF color) {
  auto pen = std::make_shared<PenObject>();
  pen->style = style;
  pen->width = width;
  pen->color = color;
  return pen;
}

std::shared_ptr<BrushObject> NewBrush(UINT style, COLORREF color, int hatch = 0) {
  auto brush = std::make_shared<BrushObject>();
  brush->style = style;
  brush->color = color;
  brush->hatch = hatch;
  return brush;
}

std::shared_ptr<FontObject> NewFont(const char* face, int height, int weight, BYTE pitch) {
  auto font = std::make_shared<FontObject>();
  // Copies at most 31 characters; the face name starts zeroed, so the last byte stays a terminator
  // even for a longer name.
  std::strncpy(font->log.lfFaceName, face, LF_FACESIZE - 1);
  font->log.lfHeight = height;
  font->log.lfWeight = weight;
  font->log.lfPitchAndFamily = pitch;
  return font;
}

// The twenty entries of the default palette.
std::shared_ptr<PaletteObject> NewDefaultPalette() {
  // The order matters because PALETTEINDEX picks by position: index 1 is dark red (128, 0, 0) and
  // index 13 is pure red.
  static const BYTE colors[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                     {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                     {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                     {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                     {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  auto palette = std::make_shared<PaletteObject>();
  for (const auto& c : colors) palette->entries.push_back({c[0], c[1], c[2], 0});
  return palette;
}

}  // namespace

// Copy on write. An empty `owned` means the picture is shared, so it is duplicated first and other
// holders keep the old pixels. Afterwards `owned` and `pixels` name the same Dib, so readers see
// what is drawn and later calls copy nothing. A bitmap without pixels gets an empty Dib, not null.
Dib* BitmapObject::Writable() {
  if (!owned) {
    owned = pixels ? CopyDib(*pixels) : std::make_shared<Dib>();
    pixels = owned;
  }
  return owned.get();
}

std::shared_ptr<Dib> CopyDib(const Dib& source) {
  // The fill is skipped because the copy below overwrites the pixels, at four bytes each. The
  // alpha flag is not part of the pixel data and has to be carried over separately.
  auto copy = std::make_shared<Dib>(source.Width(), source.Height(), Dib::Fill::Uninitialized);
  if (!source.Empty()) std::memcpy(copy->Bits(), source.Bits(), source.PixelCount() * 4);
  copy->SetHasAlpha(source.HasAlpha());
  return copy;
}

// The object must not be null, since its handle is written into it here. Ids count up from 0x10000
// in steps of 8 (0x10000, 0x10008, ...) and are not returned to a pool on deletion, so an old
// handle does not come to name a newer object.
void* Register(std::shared_ptr<GdiObject> object) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  const std::uintptr_t id = r.next;
  r.next += 8;
  object->handle = reinterpret_cast<void*>(id);
  r.objects.emplace(id, std::move(object));
  return reinterpret_cast<void*>(id);
}

// Returns a shared pointer, not a raw one, so the caller's object survives if another thread
// deletes the handle right after the lock is released.
std::shared_ptr<GdiObject> Lookup(const void* handle) {
  if (!handle) return nullptr;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == r.objects.end() ? nullptr : it->second;
}

bool Unregister(const void* handle) {
  Registry& r = TheRegistry();
  // Must be declared before the lock: locals are destroyed in reverse order, so the mutex is
  // released first. A destructor that came back into the registry would otherwise deadlock, as the
  // mutex is not recursive.
  std::shared_ptr<GdiObject> doomed;  // destroyed outside the lock
  std::lock_guard lock(r.mutex);
  auto it = r.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == r.objects.end()) return false;
  doomed = std::move(it->second);
  r.objects.erase(it);
  return true;
}

// The table is built and registered once, on the first call; the language makes that
// initialisation thread-safe. It has 20 slots indexed by the stock constants. Slot 9 has no
// constant and stays null, so asking for it gives nullptr just like an index out of range.
std::shared_ptr<GdiObject> StockObject(int index) {
  static const std::vector<std::shared_ptr<GdiObject>> stock = [] {
    std::vector<std::shared_ptr<GdiObject>> s(DC_PEN + 1);
    s[WHITE_BRUSH] = NewBrush(BS_SOLID, RGB(255, 255, 255));
    s[LTGRAY_BRUSH] = NewBrush(BS_SOLID, RGB(192, 192, 192));
    s[GRAY_BRUSH] = NewBrush(BS_SOLID, RGB(128, 128, 128));
    s[DKGRAY_BRUSH] = NewBrush(BS_SOLID, RGB(64, 64, 64));
    s[BLACK_BRUSH] = NewBrush(BS_SOLID, RGB(0, 0, 0));
    s[NULL_BRUSH] = NewBrush(BS_NULL, 0);
    s[WHITE_PEN] = NewPen(PS_SOLID, 0, RGB(255, 255, 255));
    s[BLACK_PEN] = NewPen(PS_SOLID, 0, RGB(0, 0, 0));
    s[NULL_PEN] = NewPen(PS_NULL, 0, 0);
    s[OEM_FIXED_FONT] = NewFont("Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    s[ANSI_FIXED_FONT] = NewFont("Courier", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    s[ANSI_VAR_FONT] = NewFont("MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    s[SYSTEM_FONT] = NewFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    s[DEVICE_DEFAULT_FONT] = NewFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    s[DEFAULT_PALETTE] = NewDefaultPalette();
    s[SYSTEM_FIXED_FONT] = NewFont("Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    // A negative height asks for a character height of 11, while the positive heights above are
    // cell heights that include internal leading.
    s[DEFAULT_GUI_FONT] = NewFont("MS Sans Serif", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    auto dcBrush = NewBrush(BS_SOLID, RGB(255, 255, 255));
    dcBrush->dcBrush = true;
    s[DC_BRUSH] = dcBrush;
    auto dcPen = NewPen(PS_SOLID, 0, 0);
    dcPen->dcPen = true;
    s[DC_PEN] = dcPen;
    for (auto& object : s)
      if (object) {
        // Set before registering, so that DeleteObject never finds one of these handles without
        // the mark that protects it.
        object->stock = true;
        Register(object);
      }
    return s;
  }();
  if (index < 0 || index >= static_cast<int>(stock.size())) return nullptr;
  return stock[static_cast<std::size_t>(index)];
}

// Turns a COLORREF, which has red in its low byte, into a pixel value with red in bits 16 to 23.
// With the default palette, PALETTEINDEX(1) selects (128, 0, 0) and yields 0x800000. Without a
// palette, or with an empty one, the tag byte is dropped and the low 24 bits are read as a plain
// RGB colour.
std::uint32_t ResolveColor(const DcState& state, COLORREF color) {
  const DWORD tag = color >> 24;
  if ((tag == 0x01 || tag == 0x02) && state.palette && !state.palette->entries.empty()) {
    const auto& entries = state.palette->entries;
    if (tag == 0x01) {
      const std::size_t i = color & 0xFFFF;
      // An index past the end of the palette resolves to black and does not fall through to the
      // RGB reading below.
      if (i >= entries.size()) return 0;
      return (static_cast<std::uint32_t>(entries[i].peRed) << 16) | (entries[i].peGreen << 8) | entries[i].peBlue;
    }
    // The search works by handle, so it can fail even though the DC still holds the palette. A
    // result outside the entries falls through to the plain colour.
    const UINT i = GetNearestPaletteIndex(static_cast<HPALETTE>(state.palette->handle), color & 0xFFFFFF);
    if (i < entries.size())
      return (static_cast<std::uint32_t>(entries[i].peRed) << 16) | (entries[i].peGreen << 8) | entries[i].peBlue;
  }
  return ColorRefToPixel(color & 0xFFFFFF);
}

}  // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index) {
  std::shared_ptr<GdiObject> object = StockObject(index);
  return object ? object->handle : nullptr;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  // An unknown style becomes a solid pen rather than a failure, unlike ExtCreatePen, which refuses
  // it.
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  // A negative width counts by its magnitude. INT_MIN has no positive counterpart, so negating it
  // would overflow.
  if (width < 0) width = width == INT_MIN ? INT_MAX : -width;
  // A wide pen is a geometric pen with round ends and joins.
  DWORD full = static_cast<DWORD>(style);
  // The round cap and join constants are zero, so only the geometric bit changes: PS_DOT with
  // width 3 is stored as 0x00010002. GetObjectA masks the style, so callers read back plain
  // PS_DOT.
  if (width > 1) full |= PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND;
  return static_cast<HPEN>(Make(NewPen(full, width, color)));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return nullptr;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
  if (!brush) return nullptr;
  const DWORD kind = style & PS_STYLE_MASK;
  const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
  if (kind > PS_ALTERNATE) return nullptr;
  // A cosmetic pen must be exactly one unit wide and carry no cap or join bits. Square caps, for
  // example, need PS_GEOMETRIC.
  if (!geometric && (width != 1 || (style & (PS_ENDCAP_MASK | PS_JOIN_MASK)))) return nullptr;
  if (geometric && kind == PS_ALTERNATE) return nullptr;
  // A user style needs 1 to 16 dash lengths; any other style must come with neither a count nor an
  // array.
  if (kind == PS_USERSTYLE) {
    if (styleCount == 0 || styleCount > 16 || !styles) return nullptr;
  } else if (styleCount || styles) {
    return nullptr;
  }
  // The width is capped before the cast, so a huge DWORD cannot turn into a negative int.
  auto pen = NewPen(style, static_cast<int>(std::min<DWORD>(width, 0x7FFFFFF)), brush->lbColor);
  pen->extended = true;
  // A null brush makes the pen draw nothing: only the style bits are replaced, and the type, cap
  // and join bits stay.
  if (brush->lbStyle == BS_NULL) pen->style = (style & ~PS_STYLE_MASK) | PS_NULL;
  if (kind == PS_USERSTYLE) pen->user.assign(styles, styles + styleCount);
  if (geometric && brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL) {
    // The brush is built through the public call to reuse its checks and style handling. Its
    // handle is temporary: once the pen holds the shared pointer, deleting the handle leaves the
    // pen's brush intact.
    HBRUSH fill = CreateBrushIndirect(brush);
    pen->brush = LookupAs<BrushObject>(fill, ObjectKind::Brush);
    DeleteObject(fill);  // the pen keeps the brush itself
  }
  return static_cast<HPEN>(Make(std::move(pen)));
}

HBRUSH CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>(Make(NewBrush(BS_SOLID, color))); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  return static_cast<HBRUSH>(Make(NewBrush(BS_HATCHED, color, hatch)));
}

// A picture shared by the bitmap can be aliased, because Writable never changes it in place.
// Pixels the bitmap owns can be drawn into later, so they are copied to freeze the pattern.
// Deleting the bitmap afterwards does not affect the brush.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto b = LookupAs<BitmapObject>(bitmap, ObjectKind::Bitmap);
  if (!b || !b->pixels || b->pixels->Empty()) return nullptr;
  auto brush = NewBrush(BS_PATTERN, 0);
  // The brush keeps the pixels as they are now, as the platform copies them.
  brush->pattern = b->owned ? std::shared_ptr<const Dib>(CopyDib(*b->pixels)) : b->pixels;
  brush->monochrome = b->monochrome;
  return static_cast<HBRUSH>(Make(std::move(brush)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_NULL: return static_cast<HBRUSH>(Make(NewBrush(BS_NULL, 0)));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    case BS_DIBPATTERNPT:
    case BS_DIBPATTERN8X8:
      // For DIB patterns the low word of lbColor carries the colour table usage, not a colour.
      return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(brush->lbHatch), brush->lbColor & 0xFFFF);
    default: return nullptr;
  }
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) return nullptr;
  auto f = std::make_shared<FontObject>();
  f->log = *font;
  // The caller's name may fill all 32 bytes without a terminator, so the last byte is forced to
  // zero.
  f->log.lfFaceName[LF_FACESIZE - 1] = '\0';
  return static_cast<HFONT>(Make(std::move(f)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  // Tested for non-zero instead of cast: a flag value of 256 would become 0 when narrowed to a
  // BYTE.
  lf.lfItalic = italic ? 1 : 0;
  lf.lfUnderline = underline ? 1 : 0;
  lf.lfStrikeOut = strikeOut ? 1 : 0;
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

BOOL DeleteObject(HGDIOBJ obj) {
  std::shared_ptr<GdiObject> object = Lookup(obj);
  // Device contexts share this table but are refused here; they have their own call, DeleteDC.
  if (!object || object->kind == ObjectKind::DC) return FALSE;
  // Stock objects report success but stay registered, so their handles keep working for other
  // users.
  if (object->stock) return TRUE;
  // A DC that still holds the object keeps it alive until it lets go.
  return Unregister(obj) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ obj) {
  std::shared_ptr<GdiObject> object = Lookup(obj);
  if (!object) return 0;
  switch (object->kind) {
    // The kind decides which cast is valid, so it has to match the real class of the object.
    case ObjectKind::Pen: return static_cast<PenObject&>(*object).extended ? OBJ_EXTPEN : OBJ_PEN;
    case ObjectKind::Brush: return OBJ_BRUSH;
    case ObjectKind::Font: return OBJ_FONT;
    case ObjectKind::Region: return OBJ_REGION;
    case ObjectKind::Bitmap: return OBJ_BITMAP;
    case ObjectKind::Palette: return OBJ_PAL;
    case ObjectKind::DC: return static_cast<DcObject&>(*object).memory ? OBJ_MEMDC : OBJ_DC;
  }
  return 0;
}

namespace {
template <typename T>
int CopyOut(const T& value, int size, LPVOID out) {
  if (!out) return static_cast<int>(sizeof(T));
  const int n = std::min<int>(size, static_cast<int>(sizeof(T)));
  if (n <= 0) return 0;
  std::memcpy(out, &value, static_cast<std::size_t>(n));
  return n;
}
}  // namespace

int GetObjectA(HGDIOBJ obj, int size, LPVOID out) {
  std::shared_ptr<GdiObject> object = Lookup(obj);
  if (!object) return 0;
  switch (object->kind) {
    case ObjectKind::Pen: {
      const auto& pen = static_cast<const PenObject&>(*object);
      if (!pen.extended) {
        LOGPEN lp{pen.style & PS_STYLE_MASK, {pen.width, 0}, pen.color};
        return CopyOut(lp, size, out);
      }
      EXTLOGPEN ep;
      ep.elpPenStyle = pen.style;
      ep.elpWidth = static_cast<DWORD>(pen.width);
      ep.elpColor = pen.color;
      ep.elpNumEntries = static_cast<DWORD>(pen.user.size());
      // The structure already contains one style entry, so the size is counted from the start of
      // that array. A pen without entries would come out smaller than the structure, which is why
      // the size query returns at least sizeof(EXTLOGPEN).
      const int full = static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry) + pen.user.size() * sizeof(DWORD));
      if (!out) return std::max<int>(full, sizeof(EXTLOGPEN));
      // The fixed part must fit whole; only the dash list may be cut short.
      if (size < static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry))) return 0;
      std::memcpy(out, &ep, offsetof(EXTLOGPEN, elpStyleEntry));
      // Only whole entries are written. With three dashes and 10 bytes left after the fixed part,
      // room is 2, so 8 bytes of dashes are copied, while elpNumEntries still says 3.
      const std::size_t room = (static_cast<std::size_t>(size) - offsetof(EXTLOGPEN, elpStyleEntry)) / sizeof(DWORD);
      const std::size_t n = std::min(room, pen.user.size());
      if (n)
        std::memcpy(static_cast<BYTE*>(out) + offsetof(EXTLOGPEN, elpStyleEntry), pen.user.data(), n * sizeof(DWORD));
      return static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry) + n * sizeof(DWORD));
    }
    case ObjectKind::Brush: {
      const auto& brush = static_cast<const BrushObject&>(*object);
      LOGBRUSH lb{brush.style, brush.color, static_cast<std::uintptr_t>(brush.hatch)};
      return CopyOut(lb, size, out);
    }
    case ObjectKind::Font: return CopyOut(static_cast<const FontObject&>(*object).log, size, out);
    case ObjectKind::Bitmap: {
      const auto& bitmap = static_cast<const BitmapObject&>(*object);
      // The pixel pointer stays null, so callers learn the size and depth but get no direct access
      // to the bits.
      BITMAP bm;
      if (bitmap.pixels) {
        bm.bmWidth = bitmap.pixels->Width();
        bm.bmHeight = bitmap.pixels->Height();
        bm.bmWidthBytes = ClampToInt(static_cast<long long>(bm.bmWidth) * 4);
        if (bitmap.monochrome) {
          bm.bmBitsPixel = 1;
          // Reports the row size of the 1-bit format, padded to 16 bits, although the pixels are
          // held as 32-bit values: a width of 17 gives 4 bytes.
          bm.bmWidthBytes = ClampToInt((static_cast<long long>(bm.bmWidth) + 15) / 16 * 2);
        }
      }
      return CopyOut(bm, size, out);
    }
    case ObjectKind::Palette: {
      // A palette is described only by its entry count, as one WORD; the colours come from
      // GetPaletteEntries.
      const WORD count = static_cast<WORD>(static_cast<const PaletteObject&>(*object).entries.size());
      return CopyOut(count, size, out);
    }
    default: return 0;
  }
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (width < 0 || height < 0 || planes != 1) return nullptr;
  if (bitCount != 1 && bitCount != 24 && bitCount != 32) return nullptr;
  // An empty size yields a 1 x 1 monochrome bitmap instead of a failure. The caller's bits are
  // dropped because they do not describe that size.
  if (width == 0 || height == 0) {
    width = 1;
    height = 1;
    bits = nullptr;
    bitCount = 1;
  }
  // Multiplied in 64 bits so the product cannot wrap. The limit is 2^28 pixels, 1 GiB at four
  // bytes each; 16384 x 16384 is just allowed.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > (std::uint64_t{1} << 28)) return nullptr;
  auto bitmap = std::make_shared<BitmapObject>();
  auto dib = std::make_shared<Dib>(width, height);
  bitmap->monochrome = bitCount == 1;
  const auto* in = static_cast<const BYTE*>(bits);
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = dib->Row(y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = 0;
      if (bitCount == 1) {
        // Rows of WORD-aligned bytes, most significant bit first.
        const std::size_t stride = (static_cast<std::size_t>(width) + 15) / 16 * 2;
        // The leftmost pixel is the top bit: x = 10 reads byte 1 of the row, shifted right by 7 -
        // 2 = 5. Set bits become white, and null bits leave the bitmap black.
        const bool set =
            in && (in[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) / 8] >> (7 - x % 8)) & 1;
        p = set ? 0xFFFFFF : 0;
      } else if (in) {
        const std::size_t bpp = bitCount / 8;
        // Rows are padded to two bytes, not to four as in a DIB: three 24-bit pixels take 9 bytes
        // and occupy 10.
        const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 1) / 2 * 2;
        const BYTE* px = in + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * bpp;
        p = (static_cast<std::uint32_t>(px[2]) << 16) | (px[1] << 8) | px[0];
      }
      // Alpha is forced to opaque, so the fourth byte of 32-bit input is ignored.
      row[x] = 0xFF000000 | p;
    }
  }
  // Both pointers name the same Dib, which marks the pixels as the bitmap's own, so drawing into
  // it makes no copy.
  bitmap->owned = dib;
  bitmap->pixels = dib;
  return static_cast<HBITMAP>(Make(std::move(bitmap)));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  auto d = LookupDC(dc);
  if (!d || width < 0 || height < 0) return nullptr;
  // Handled before the other cases because CreateDibBitmap refuses a zero size.
  if (width == 0 || height == 0) return CreateBitmap(1, 1, 1, 1, nullptr);
  // A memory DC that still holds its default bitmap makes monochrome bitmaps, as on the platform.
  if (d->memory && d->state.bitmap && d->state.bitmap->stock) return CreateBitmap(width, height, 1, 1, nullptr);
  return gdi::CreateDibBitmap(width, height);
}

namespace gdi {

HBITMAP CreateBitmapFromDib(std::shared_ptr<const Dib> dib) {
  if (!dib) return nullptr;
  auto bitmap = std::make_shared<BitmapObject>();
  // `owned` stays empty on purpose: that is how Writable knows to copy before the first drawing
  // and how CreatePatternBrush knows it can share the picture.
  bitmap->pixels = std::move(dib);
  return static_cast<HBITMAP>(Make(std::move(bitmap)));
}

HBITMAP CreateDibBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // Allows up to 2^29 pixels, twice the limit of CreateBitmap, so 32768 x 16384 still passes.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > (std::uint64_t{1} << 29)) return nullptr;
  auto bitmap = std::make_shared<BitmapObject>();
  bitmap->owned = std::make_shared<Dib>(width, height);
  bitmap->pixels = bitmap->owned;
  return static_cast<HBITMAP>(Make(std::move(bitmap)));
}

const Dib* GetBitmapDib(HBITMAP bitmap) {
  auto b = LookupAs<BitmapObject>(bitmap, ObjectKind::Bitmap);
  return b ? b->pixels.get() : nullptr;  // the registry keeps it alive until DeleteObject
}

}  // namespace gdi
