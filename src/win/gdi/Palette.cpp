// Logical palettes: our surfaces are true colour, so a palette only resolves PALETTEINDEX and PALETTERGB colours.
#include <algorithm>
#include <climits>
#include <cstring>

#include "win/gdi/GdiObject.h"

using namespace gdi;

namespace {
// More entries than a palette record can name are refused.
constexpr UINT kMaxEntries = 0xFFFF;

std::shared_ptr<PaletteObject> LookupPalette(HPALETTE p) { return LookupAs<PaletteObject>(p, ObjectKind::Palette); }
}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  // 0x300 is the one version number LOGPALETTE defines.
  if (!palette || palette->palVersion != 0x300) return nullptr;
  auto object = std::make_shared<PaletteObject>();
  object->entries.resize(palette->palNumEntries);
  // palPalEntry is the structure's variable-length tail, so the caller must supply palNumEntries
  // entries behind it. A count of 0 makes an empty palette.
  if (palette->palNumEntries)
    std::memcpy(object->entries.data(), palette->palPalEntry, palette->palNumEntries * sizeof(PALETTEENTRY));
  return static_cast<HPALETTE>(Register(std::move(object)));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  auto d = LookupDC(dc);
  auto p = LookupPalette(palette);
  if (!d || !p) return nullptr;
  // The old handle is read before the state's pointer is replaced. The DC then shares ownership of
  // the new palette object.
  HPALETTE old = static_cast<HPALETTE>(d->state.palette->handle);
  d->state.palette = p;
  return old;
}

UINT RealizePalette(HDC dc) {
  auto d = LookupDC(dc);
  if (!d) return GDI_ERROR_UINT;
  return 0;  // nothing to map on a true-colour surface
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  auto p = LookupPalette(palette);
  // Stock palettes are read-only here. Refusing a start at or past the end also keeps the
  // subtraction below from wrapping.
  if (!p || p->stock || !entries || start >= p->entries.size()) return 0;
  // The count is cut to what fits: 16 entries, start 10 and count 20 copy 6. The palette never
  // grows here; only ResizePalette changes its size.
  const UINT n = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
  std::copy(entries, entries + n, p->entries.begin() + start);
  return n;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  auto p = LookupPalette(palette);
  if (!p) return 0;
  // Without a buffer this is a size query, answered before start is looked at.
  if (!entries) return static_cast<UINT>(p->entries.size());
  if (start >= p->entries.size()) return 0;
  const UINT n = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
  std::copy(p->entries.begin() + start, p->entries.begin() + start + n, entries);
  return n;
}

BOOL ResizePalette(HPALETTE palette, UINT count) {
  auto p = LookupPalette(palette);
  if (!p || p->stock || count > kMaxEntries) return FALSE;
  // Added entries are zeroed, so they are black with no flags; shrinking drops the tail. A DC that
  // has the palette selected shares this object and sees the new size at once.
  p->entries.resize(count);
  return TRUE;
}

BOOL AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  auto p = LookupPalette(palette);
  if (!p || !entries || start >= p->entries.size()) return FALSE;
  // Only entries marked PC_RESERVED may change, as on the platform.
  const UINT end = std::min<UINT>(static_cast<UINT>(p->entries.size()), start + std::min(count, kMaxEntries));
  // The source is indexed from start, so a skipped entry still uses up its place in the caller's
  // array. The flags are copied too: an entry whose new value lacks PC_RESERVED cannot be animated
  // again.
  for (UINT i = start; i < end; ++i)
    if (p->entries[i].peFlags & PC_RESERVED) p->entries[i] = entries[i - start];
  return TRUE;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
  auto p = LookupPalette(palette);
  // An empty palette has no index to give.
  if (!p || p->entries.empty()) return CLR_INVALID;
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  UINT best = 0;
  int bestDistance = INT_MAX;
  for (UINT i = 0; i < p->entries.size(); ++i) {
    const PALETTEENTRY& e = p->entries[i];
    const int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
    // Squared distance in RGB, at most 3 * 255 * 255 = 195075, so it fits an int and the first
    // entry always beats INT_MAX.
    const int distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index on a tie: for red 100, entries of red 90 and
    // red 110 both score 100 and the earlier one wins.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}
