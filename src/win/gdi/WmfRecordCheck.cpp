// The load-time checks of Windows-metafile records: parameter counts, strings and bitmaps.
#include <optional>

#include "win/gdi/MetafileBlit.h"
#include "win/gdi/MetafilePattern.h"
#include "win/gdi/WmfFile.h"

namespace gdi {

namespace {

// Parameters start at byte 6 of a record (after rdSize and rdFunction).
constexpr DWORD P = 6;

bool Points(const MetafileBytes& r) { return r.Has(P, 2) && r.HasArray(P + 2, r.U16(P), 4); }

bool PolyPolygon(const MetafileBytes& r) {
  if (!r.Has(P, 2)) return false;
  WORD polys = r.U16(P);
  if (!r.HasArray(P + 2, polys, 2)) return false;
  std::uint64_t points = 0;
  for (WORD i = 0; i < polys; ++i) points += r.U16(P + 2 + i * 2u);
  return r.HasArray(P + 2 + std::uint64_t{polys} * 2, points, 4);
}

// META_TEXTOUT: count, the string padded to a word, then y and x.
bool TextOut(const MetafileBytes& r) {
  if (!r.Has(P, 2)) return false;
  std::uint64_t padded = (std::uint64_t{r.U16(P)} + 1) & ~std::uint64_t{1};
  return r.Has(P + 2, padded + 4);
}

// META_EXTTEXTOUT: y, x, count, options, [rectangle], string padded to a word, [dx].
// The dx array may be missing or short; playback uses only what the record holds.
bool ExtTextOut(const MetafileBytes& r) {
  if (!r.Has(P, 8)) return false;
  WORD count = r.U16(P + 4), options = r.U16(P + 6);
  std::uint64_t at = P + 8 + ((options & (ETO_OPAQUE | ETO_CLIPPED)) ? 8 : 0);
  return r.Has(at, count);
}

// A DIB from `at` to the record's end: at least a header size field.
bool DibFrom(const MetafileBytes& r, DWORD at) { return r.Has(at, 4); }

// The raster records come with or without a bitmap; without one the record is
// (rdFunction >> 8) + 3 words long and carries an extra reserved word.
bool DibBitBlt(const MetafileBytes& r) {
  if (r.Size() == (std::uint64_t{0x0940 >> 8} + 3) * 2) return true;
  return r.Has(P, 16) && DibFrom(r, P + 16);
}
bool DibStretchBlt(const MetafileBytes& r) {
  if (r.Size() == (std::uint64_t{0x0B41 >> 8} + 3) * 2) return true;
  return r.Has(P, 20) && DibFrom(r, P + 20);
}
bool StretchDib(const MetafileBytes& r) { return r.Has(P, 22) && DibFrom(r, P + 22); }
bool SetDibToDev(const MetafileBytes& r) { return r.Has(P, 18) && DibFrom(r, P + 18); }
bool DibPatternBrush(const MetafileBytes& r) { return r.Has(P, 4) && DibFrom(r, P + 4); }

bool CreatePalette(const MetafileBytes& r) { return r.Has(P, 4) && r.HasArray(P + 4, r.U16(P + 2), 4); }
bool SetPalEntries(const MetafileBytes& r) { return r.Has(P, 4) && r.HasArray(P + 4, r.U16(P + 2), 4); }

// META_CREATEREGION: a 16-bit region object; its bounding box is enough to be sound.
bool CreateRegion(const MetafileBytes& r) { return r.Has(P, 22); }

struct Rule {
  WORD function;
  DWORD minParams;  // bytes of parameters
  bool (*check)(const MetafileBytes&);
};

constexpr Rule kRules[] = {
    {META_SETBKMODE, 2, nullptr},
    {META_SETMAPMODE, 2, nullptr},
    {META_SETROP2, 2, nullptr},
    {META_SETPOLYFILLMODE, 2, nullptr},
    {META_SETSTRETCHBLTMODE, 2, nullptr},
    {META_SETTEXTCHAREXTRA, 2, nullptr},
    {META_RESTOREDC, 2, nullptr},
    {META_SELECTOBJECT, 2, nullptr},
    {META_SELECTCLIPREGION, 2, nullptr},
    {META_SETTEXTALIGN, 2, nullptr},
    {META_DELETEOBJECT, 2, nullptr},
    {META_SELECTPALETTE, 2, nullptr},
    {META_INVERTREGION, 2, nullptr},
    {META_PAINTREGION, 2, nullptr},
    {META_SETBKCOLOR, 4, nullptr},
    {META_SETTEXTCOLOR, 4, nullptr},
    {META_SETWINDOWORG, 4, nullptr},
    {META_SETWINDOWEXT, 4, nullptr},
    {META_SETVIEWPORTORG, 4, nullptr},
    {META_SETVIEWPORTEXT, 4, nullptr},
    {META_OFFSETWINDOWORG, 4, nullptr},
    {META_OFFSETVIEWPORTORG, 4, nullptr},
    {META_LINETO, 4, nullptr},
    {META_MOVETO, 4, nullptr},
    {META_OFFSETCLIPRGN, 4, nullptr},
    {META_FILLREGION, 4, nullptr},
    {META_SCALEWINDOWEXT, 8, nullptr},
    {META_SCALEVIEWPORTEXT, 8, nullptr},
    {META_EXCLUDECLIPRECT, 8, nullptr},
    {META_INTERSECTCLIPRECT, 8, nullptr},
    {META_ELLIPSE, 8, nullptr},
    {META_RECTANGLE, 8, nullptr},
    {META_SETPIXEL, 8, nullptr},
    {META_FLOODFILL, 8, nullptr},
    {META_FRAMEREGION, 8, nullptr},
    {META_EXTFLOODFILL, 10, nullptr},
    {META_ROUNDRECT, 12, nullptr},
    {META_PATBLT, 12, nullptr},
    {META_ARC, 16, nullptr},
    {META_PIE, 16, nullptr},
    {META_CHORD, 16, nullptr},
    {META_CREATEPENINDIRECT, 10, nullptr},
    {META_CREATEBRUSHINDIRECT, 8, nullptr},
    {META_CREATEFONTINDIRECT, 18, nullptr},
    {META_POLYGON, 2, Points},
    {META_POLYLINE, 2, Points},
    {META_POLYPOLYGON, 2, PolyPolygon},
    {META_TEXTOUT, 2, TextOut},
    {META_EXTTEXTOUT, 8, ExtTextOut},
    {META_DIBBITBLT, 0, DibBitBlt},
    {META_DIBSTRETCHBLT, 0, DibStretchBlt},
    {META_STRETCHDIB, 22, StretchDib},
    {META_SETDIBTODEV, 18, SetDibToDev},
    {META_DIBCREATEPATTERNBRUSH, 4, DibPatternBrush},
    {META_CREATEPALETTE, 4, CreatePalette},
    {META_SETPALENTRIES, 4, SetPalEntries},
    {META_CREATEREGION, 22, CreateRegion},
};

}  // namespace

std::uint64_t WmfRecordDibBytes(WORD function, const MetafileBytes& r) {
  auto from = [&r](std::uint64_t at, UINT usage) {
    return at < r.Size() ? DecodedDibBytes(r.Span(at, r.Size() - at), usage) : 0;
  };
  switch (function) {
    case META_DIBBITBLT: return r.Size() == (std::uint64_t{META_DIBBITBLT >> 8} + 3) * 2 ? 0 : from(P + 16, 0);
    case META_DIBSTRETCHBLT: return r.Size() == (std::uint64_t{META_DIBSTRETCHBLT >> 8} + 3) * 2 ? 0 : from(P + 20, 0);
    case META_STRETCHDIB: return from(P + 22, r.U16(P + 4));
    case META_SETDIBTODEV: return from(P + 18, r.U16(P));
    case META_DIBCREATEPATTERNBRUSH: return from(P + 4, r.U16(P) == BS_PATTERN ? DIB_RGB_COLORS : r.U16(P + 2));
    case META_CREATEPATTERNBRUSH: {
      std::optional<Bitmap16Pattern> pattern = ParseBitmap16Pattern(r);
      return pattern ? std::uint64_t{static_cast<std::uint32_t>(pattern->width)} *
                           static_cast<std::uint32_t>(pattern->height) * 4
                     : 0;
    }
    default: return 0;
  }
}

bool CheckWmfRecord(WORD function, const MetafileBytes& record) {
  for (const Rule& rule : kRules) {
    if (rule.function != function) continue;
    if (!record.Has(P, rule.minParams)) return false;
    return rule.check == nullptr || rule.check(record);
  }
  return true;  // unknown, escapes, or records without parameters
}

}  // namespace gdi
