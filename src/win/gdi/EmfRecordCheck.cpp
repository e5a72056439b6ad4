// The load-time checks of enhanced-metafile records: fixed sizes, counts and offsets.
#include <array>

#include "win/gdi/EmfFile.h"
#include "win/gdi/MetafileBlit.h"

namespace gdi {

namespace {

using Check = bool (*)(const MetafileBytes&);

// A part of the record named by offset and byte count; an empty part may point anywhere.
bool HasPart(const MetafileBytes& r, DWORD offset, DWORD count) { return count == 0 || r.Has(offset, count); }

// count at `countAt`, then count elements of `unit` bytes from `dataAt`.
template <DWORD countAt, DWORD dataAt, DWORD unit>
bool Counted(const MetafileBytes& r) {
  // The count itself must lie in the record before it is read. For Counted<24, 28, 8>, a count of
  // 3 needs 24 bytes from offset 28.
  return r.Has(countAt, 4) && r.HasArray(dataAt, r.U32(countAt), unit);
}

// Poly-polygons: nPolys at 24, total points at 28, the counts, then the points. The
// counts must add up to the total, so no polygon reads beyond the points.
template <DWORD unit>
bool PolyPoly(const MetafileBytes& r) {
  if (!r.Has(24, 8)) return false;
  DWORD polys = r.U32(24), points = r.U32(28);
  // Checked before the loop below, which trusts polys as its bound.
  if (!r.HasArray(32, polys, 4)) return false;
  std::uint64_t countsEnd = 32 + std::uint64_t{polys} * 4;
  if (!r.HasArray(countsEnd, points, unit)) return false;
  // A 64-bit sum cannot wrap around to a matching total. With 2 polygons and 7 points the counts
  // lie at 32 and 36 and the points start at 40; counts of 3 and 4 pass, 3 and 5 do not.
  std::uint64_t sum = 0;
  for (DWORD i = 0; i < polys; ++i) sum += r.U32(32 + std::uint64_t{i} * 4);
  return sum == points;
}

// Points then one type byte per point.
template <DWORD unit>
bool PolyDraw(const MetafileBytes& r) {
  if (!r.Has(24, 4)) return false;
  DWORD n = r.U32(24);
  // The type bytes follow all the points, but the total is the same as if each point carried its
  // own: 4 points of 8 bytes need 4 * 9 = 36 bytes.
  return r.HasArray(28, n, unit + 1);
}

// A DIB named by (offBmi, cbBmi, offBits, cbBits) at `at`: each inside the record.
bool DibParts(const MetafileBytes& r, DWORD at) {
  // Covers the four DWORDs read next. A record without a bitmap has both byte counts zero and
  // passes whatever its offsets say, through HasPart.
  if (!r.Has(at, 16)) return false;
  return HasPart(r, r.U32(at), r.U32(at + 4)) && HasPart(r, r.U32(at + 8), r.U32(at + 12));
}

// RGNDATA of cbRgnData bytes at `at`: its 32-byte header and nCount rectangles.
bool RegionData(const MetafileBytes& r, DWORD cbAt, DWORD at) {
  if (!r.Has(cbAt, 4)) return false;
  DWORD cb = r.U32(cbAt);
  if (!r.Has(at, cb)) return false;
  if (cb == 0) return true;  // no region: RGN_COPY of nothing resets the clipping
  if (cb < 32) return false;
  DWORD count = r.U32(at + 8);
  // Dividing the space left avoids a product that could overflow: 64 bytes leave 32 after the
  // header, room for 2 rectangles of 16.
  return count <= (cb - 32) / 16;
}

// EMRTEXT at `at`: ptlReference, nChars, offString, fOptions, rcl, offDx.
bool Text(const MetafileBytes& r, std::uint64_t at, DWORD charSize) {
  if (!r.Has(at, 40)) return false;
  DWORD chars = r.U32(at + 8);
  // An empty run passes without a look at its offsets, so code that draws it must not follow them;
  // TextRun reads no spacing when its count is 0.
  if (chars == 0) return true;
  if (!r.HasArray(r.U32(at + 12), chars, charSize)) return false;
  DWORD offDx = r.U32(at + 36);
  // With ETO_PDY each character has a horizontal and a vertical advance, two 32-bit values instead
  // of one. TextRun steps through the array by the same rule, so the two must change together.
  DWORD dxUnit = (r.U32(at + 16) & ETO_PDY) ? 8 : 4;
  // Offset 0 means that the record has no spacing array, and TextRun then passes none.
  return offDx == 0 || r.HasArray(offDx, chars, dxUnit);
}

bool ExtTextOutA(const MetafileBytes& r) { return Text(r, 36, 1); }
bool ExtTextOutW(const MetafileBytes& r) { return Text(r, 36, 2); }

template <DWORD charSize>
bool PolyTextOut(const MetafileBytes& r) {
  if (!r.Has(36, 4)) return false;
  DWORD n = r.U32(36);
  // All the 40-byte EMRTEXT entries must fit before the loop reads them; entry 1 starts at 80. One
  // bad run rejects the whole record.
  if (!r.HasArray(40, n, 40)) return false;
  for (DWORD i = 0; i < n; ++i)
    if (!Text(r, 40 + std::uint64_t{i} * 40, charSize)) return false;
  return true;
}

bool SmallTextOut(const MetafileBytes& r) {
  // The fixed fields from x to eyScale, offsets 8 to 35.
  if (!r.Has(8, 28)) return false;
  DWORD chars = r.U32(16), options = r.U32(20);
  // The optional rectangle takes 16 bytes, which moves the characters from 36 to 52.
  // SmallTextOutRecord works out the same offset and has to stay in step.
  DWORD textAt = (options & ETO_NO_RECT) ? 36 : 52;
  return r.HasArray(textAt, chars, (options & ETO_SMALL_CHARS) ? 1 : 2);
}

bool Blt(const MetafileBytes& r) { return r.Has(0, 100) && DibParts(r, 84); }
bool StretchBlt(const MetafileBytes& r) { return r.Has(0, 108) && DibParts(r, 84); }
// Source and mask are separate bitmaps, each with its own four offsets and sizes. The size test
// comes first and covers both groups.
bool MaskBlt(const MetafileBytes& r) { return r.Has(0, 128) && DibParts(r, 84) && DibParts(r, 112); }
bool PlgBlt(const MetafileBytes& r) { return r.Has(0, 140) && DibParts(r, 96) && DibParts(r, 124); }
bool SetDIBitsToDevice(const MetafileBytes& r) { return r.Has(0, 76) && DibParts(r, 48); }
bool StretchDIBits(const MetafileBytes& r) { return r.Has(0, 80) && DibParts(r, 48); }
bool DibBrush(const MetafileBytes& r) { return r.Has(0, 32) && DibParts(r, 16); }

// The DWORD at 48 counts the dash entries that follow the fixed part, so 2 entries need a record
// of at least 60 bytes.
bool ExtCreatePen(const MetafileBytes& r) { return r.Has(0, 52) && DibParts(r, 12) && r.HasArray(52, r.U32(48), 4); }

// The entry count is a 16-bit field; 256 entries of 4 bytes end at offset 1040.
bool CreatePalette(const MetafileBytes& r) { return r.Has(0, 16) && r.HasArray(16, r.U16(14), 4); }

// The byte count of the region stands at 24 in the fill, frame and invert records; what differs is
// how many fields come between it and the region data.
bool FillRgn(const MetafileBytes& r) { return RegionData(r, 24, 32); }
bool FrameRgn(const MetafileBytes& r) { return RegionData(r, 24, 40); }
bool InvertRgn(const MetafileBytes& r) { return RegionData(r, 24, 28); }
bool ExtSelectClipRgn(const MetafileBytes& r) { return RegionData(r, 8, 16); }
bool GdiComment(const MetafileBytes& r) { return r.Has(8, 4) && r.Has(12, r.U32(8)); }

bool GradientFill(const MetafileBytes& r) {
  if (!r.Has(24, 12)) return false;
  DWORD vertices = r.U32(24), shapes = r.U32(28), mode = r.U32(32);
  if (!r.HasArray(36, vertices, 16)) return false;
  // The shapes follow the vertices directly: 4 vertices put them at 36 + 64 = 100, and 2 triangles
  // of three 32-bit indices then end at 124. Other modes take two indices a shape.
  std::uint64_t shapesAt = 36 + std::uint64_t{vertices} * 16;
  return r.HasArray(shapesAt, shapes, mode == 2 /* GRADIENT_FILL_TRIANGLE */ ? 12 : 8);
}

struct Rule {
  // The record's type and size fields. A type that MakeRules does not set needs just these 8 bytes
  // and gets no further check.
  DWORD minSize = 8;
  Check check = nullptr;
};

// Evaluated at compile time, so the table needs no start-up code and no lock. The smallest sizes
// include the 8-byte record header.
constexpr std::array<Rule, EMR_MAX + 1> MakeRules() {
  std::array<Rule, EMR_MAX + 1> t{};
  auto set = [&t](DWORD type, DWORD minSize, Check check = nullptr) { t[type] = {minSize, check}; };
  for (DWORD type : {EMR_POLYBEZIER, EMR_POLYGON, EMR_POLYLINE, EMR_POLYBEZIERTO, EMR_POLYLINETO})
    set(type, 28, Counted<24, 28, 8>);
  // The 16-bit forms differ in the point size alone: 4 bytes instead of 8.
  for (DWORD type : {EMR_POLYBEZIER16, EMR_POLYGON16, EMR_POLYLINE16, EMR_POLYBEZIERTO16, EMR_POLYLINETO16})
    set(type, 28, Counted<24, 28, 4>);
  set(EMR_POLYPOLYLINE, 32, PolyPoly<8>);
  set(EMR_POLYPOLYGON, 32, PolyPoly<8>);
  set(EMR_POLYPOLYLINE16, 32, PolyPoly<4>);
  set(EMR_POLYPOLYGON16, 32, PolyPoly<4>);
  set(EMR_POLYDRAW, 28, PolyDraw<8>);
  set(EMR_POLYDRAW16, 28, PolyDraw<4>);
  // The header and a pair of 32-bit values.
  for (DWORD type : {EMR_SETWINDOWEXTEX, EMR_SETWINDOWORGEX, EMR_SETVIEWPORTEXTEX, EMR_SETVIEWPORTORGEX,
                     EMR_SETBRUSHORGEX, EMR_OFFSETCLIPRGN, EMR_MOVETOEX, EMR_LINETO})
    set(type, 16);
  set(EMR_EOF, 20);
  set(EMR_SETPIXELV, 20);
  // The header and a single 32-bit value.
  for (DWORD type :
       {EMR_SETMAPPERFLAGS, EMR_SETMAPMODE, EMR_SETBKMODE, EMR_SETPOLYFILLMODE, EMR_SETROP2, EMR_SETSTRETCHBLTMODE,
        EMR_SETTEXTALIGN, EMR_SETTEXTCOLOR, EMR_SETBKCOLOR, EMR_RESTOREDC, EMR_SELECTOBJECT, EMR_DELETEOBJECT,
        EMR_SELECTPALETTE, EMR_SETARCDIRECTION, EMR_SETMITERLIMIT, EMR_SELECTCLIPPATH, EMR_SETICMMODE, EMR_SETLAYOUT})
    set(type, 12);
  for (DWORD type : {EMR_EXCLUDECLIPRECT, EMR_INTERSECTCLIPRECT, EMR_SCALEVIEWPORTEXTEX, EMR_SCALEWINDOWEXTEX,
                     EMR_ELLIPSE, EMR_RECTANGLE, EMR_FILLPATH, EMR_STROKEANDFILLPATH, EMR_STROKEPATH})
    set(type, 24);
  set(EMR_SETWORLDTRANSFORM, 32);
  set(EMR_MODIFYWORLDTRANSFORM, 36);
  set(EMR_CREATEPEN, 28);
  set(EMR_CREATEBRUSHINDIRECT, 24);
  set(EMR_ANGLEARC, 28);
  set(EMR_ROUNDRECT, 32);
  // The header, a bounding rectangle and two points: 8 + 16 + 16.
  for (DWORD type : {EMR_ARC, EMR_CHORD, EMR_PIE, EMR_ARCTO}) set(type, 40);
  set(EMR_CREATEPALETTE, 16, CreatePalette);
  set(EMR_SETPALETTEENTRIES, 20, Counted<16, 20, 4>);
  set(EMR_RESIZEPALETTE, 16);
  set(EMR_EXTFLOODFILL, 24);
  set(EMR_GDICOMMENT, 12, GdiComment);
  set(EMR_FILLRGN, 32, FillRgn);
  set(EMR_FRAMERGN, 40, FrameRgn);
  set(EMR_INVERTRGN, 28, InvertRgn);
  set(EMR_PAINTRGN, 28, InvertRgn);
  set(EMR_EXTSELECTCLIPRGN, 16, ExtSelectClipRgn);
  set(EMR_BITBLT, 100, Blt);
  set(EMR_STRETCHBLT, 108, StretchBlt);
  set(EMR_ALPHABLEND, 108, StretchBlt);
  set(EMR_TRANSPARENTBLT, 108, StretchBlt);
  set(EMR_MASKBLT, 128, MaskBlt);
  set(EMR_PLGBLT, 140, PlgBlt);
  set(EMR_SETDIBITSTODEVICE, 76, SetDIBitsToDevice);
  set(EMR_STRETCHDIBITS, 80, StretchDIBits);
  set(EMR_EXTCREATEFONTINDIRECTW, 104);  // the index and a LOGFONTW at least
  set(EMR_EXTTEXTOUTA, 76, ExtTextOutA);
  set(EMR_EXTTEXTOUTW, 76, ExtTextOutW);
  set(EMR_CREATEMONOBRUSH, 32, DibBrush);
  set(EMR_CREATEDIBPATTERNBRUSHPT, 32, DibBrush);
  set(EMR_EXTCREATEPEN, 52, ExtCreatePen);
  set(EMR_POLYTEXTOUTA, 40, PolyTextOut<1>);
  set(EMR_POLYTEXTOUTW, 40, PolyTextOut<2>);
  set(EMR_SMALLTEXTOUT, 36, SmallTextOut);
  set(EMR_GRADIENTFILL, 36, GradientFill);
  return t;
}

constexpr std::array<Rule, EMR_MAX + 1> kRules = MakeRules();

}  // namespace

// Adds up the decoded sizes of the bitmaps a record names, or returns 0 for a type that names
// none. Call it on records that CheckEmfRecord accepted, because the offsets are read here without
// a test of their own.
std::uint64_t EmfRecordDibBytes(DWORD type, const MetafileBytes& r) {
  // Where each kind of record names a DIB (offBmi, cbBmi) and its colour usage.
  struct Dib {
    DWORD type, bmiAt, usageAt;
  };
  // The bmiAt values must match those given to DibParts above. EMR_MASKBLT and EMR_PLGBLT have two
  // rows each, for source and mask, so the loop below goes on after a match.
  static constexpr Dib kDibs[] = {
      {EMR_BITBLT, 84, 80},         {EMR_STRETCHBLT, 84, 80},      {EMR_ALPHABLEND, 84, 80},
      {EMR_TRANSPARENTBLT, 84, 80}, {EMR_MASKBLT, 84, 80},         {EMR_MASKBLT, 112, 108},
      {EMR_PLGBLT, 96, 92},         {EMR_PLGBLT, 124, 120},        {EMR_SETDIBITSTODEVICE, 48, 64},
      {EMR_STRETCHDIBITS, 48, 64},  {EMR_CREATEMONOBRUSH, 16, 12}, {EMR_CREATEDIBPATTERNBRUSHPT, 16, 12},
  };
  std::uint64_t total = 0;
  for (const Dib& d : kDibs)
    if (d.type == type) total += DecodedDibBytes(r.Span(r.U32(d.bmiAt), r.U32(d.bmiAt + 4)), r.U32(d.usageAt));
  // A pattern pen's usage shares its colour field; the decoded size does not depend on it.
  if (type == EMR_EXTCREATEPEN) total += DecodedDibBytes(r.Span(r.U32(12), r.U32(16)), DIB_RGB_COLORS);
  return total;
}

bool CheckEmfRecord(DWORD type, const MetafileBytes& record) {
  // Types past the table are accepted unexamined, and Play passes over them.
  if (type > EMR_MAX) return true;
  const Rule& rule = kRules[type];
  // Comes before the specific check, so a record too short for its fixed fields is refused without
  // reading them.
  if (record.Size() < rule.minSize) return false;
  return rule.check == nullptr || rule.check(record);
}

}  // namespace gdi
