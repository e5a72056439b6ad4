// Windows-metafile records that draw shapes, text and regions, and that clip.
#include <algorithm>
#include <string>
#include <vector>

#include "win/gdi/MetafileText.h"
#include "win/gdi/WmfPlayer.h"

namespace gdi {

namespace {

using R = const MetafileBytes&;
constexpr std::uint64_t P = kWmfParams;

// Boxes are stored bottom, right, top, left from `at`.
RECT Box(R r, std::uint64_t at) { return {r.I16(at + 6), r.I16(at + 4), r.I16(at + 2), r.I16(at)}; }

// A shape's box as the platform's conversion to an enhanced metafile records it before
// drawing: in order, its right and bottom one logical unit in.
RECT ShapeBox(R r, std::uint64_t at) {
  const RECT b = Box(r, at);
  return {std::min(b.left, b.right), std::min(b.top, b.bottom), std::max(b.left, b.right) - 1,
          std::max(b.top, b.bottom) - 1};
}

std::vector<POINT> Points(R r, std::uint64_t at, std::size_t count) {
  std::vector<POINT> points(count);
  for (std::size_t i = 0; i < count; ++i) points[i] = r.Point16(at + i * 4);
  return points;
}

void LineToRecord(WmfPlayer& p, R r) { LineTo(p.Dc(), r.I16(P + 2), r.I16(P)); }

void PolygonRecord(WmfPlayer& p, R r) {
  WORD count = r.U16(P);
  std::vector<POINT> points = Points(r, P + 2, count);
  Polygon(p.Dc(), points.data(), count);
}
void PolylineRecord(WmfPlayer& p, R r) {
  WORD count = r.U16(P);
  std::vector<POINT> points = Points(r, P + 2, count);
  Polyline(p.Dc(), points.data(), count);
}

// META_POLYPOLYGON: number of polygons, their counts, all points.
void PolyPolygonRecord(WmfPlayer& p, R r) {
  WORD polys = r.U16(P);
  std::vector<INT> counts(polys);
  std::size_t total = 0;
  for (WORD i = 0; i < polys; ++i) total += counts[i] = r.U16(P + 2 + i * 2u);
  std::vector<POINT> points = Points(r, P + 2 + polys * 2u, total);
  if (polys) PolyPolygon(p.Dc(), points.data(), counts.data(), polys);
}

void RectangleRecord(WmfPlayer& p, R r) {
  RECT b = ShapeBox(r, P);
  Rectangle(p.Dc(), b.left, b.top, b.right, b.bottom);
}
void EllipseRecord(WmfPlayer& p, R r) {
  RECT b = ShapeBox(r, P);
  Ellipse(p.Dc(), b.left, b.top, b.right, b.bottom);
}
// META_ROUNDRECT: corner height, corner width, box.
void RoundRectRecord(WmfPlayer& p, R r) {
  RECT b = ShapeBox(r, P + 4);
  RoundRect(p.Dc(), b.left, b.top, b.right, b.bottom, r.I16(P + 2), r.I16(P));
}

// META_ARC, META_PIE, META_CHORD: yEnd, xEnd, yStart, xStart, box.
template <BOOL (*Draw)(HDC, int, int, int, int, int, int, int, int)>
void ArcRecord(WmfPlayer& p, R r) {
  RECT b = ShapeBox(r, P + 8);
  Draw(p.Dc(), b.left, b.top, b.right, b.bottom, r.I16(P + 6), r.I16(P + 4), r.I16(P + 2), r.I16(P));
}

void SetPixelRecord(WmfPlayer& p, R r) { SetPixelV(p.Dc(), r.I16(P + 6), r.I16(P + 4), r.U32(P) & 0x03FFFFFF); }
void FloodFillRecord(WmfPlayer& p, R r) { FloodFill(p.Dc(), r.I16(P + 6), r.I16(P + 4), r.U32(P) & 0x03FFFFFF); }
void ExtFloodFillRecord(WmfPlayer& p, R r) {
  ExtFloodFill(p.Dc(), r.I16(P + 8), r.I16(P + 6), r.U32(P + 2) & 0x03FFFFFF, r.U16(P));
}

// META_PATBLT: rop, height, width, y, x.
void PatBltRecord(WmfPlayer& p, R r) {
  PatBlt(p.Dc(), r.I16(P + 10), r.I16(P + 8), r.I16(P + 6), r.I16(P + 4), r.U32(P));
}

// META_TEXTOUT: count, string (padded to a word), y, x.
void TextOutRecord(WmfPlayer& p, R r) {
  WORD count = r.U16(P);
  std::uint64_t after = P + 2 + ((std::uint64_t{count} + 1) & ~std::uint64_t{1});
  std::span<const BYTE> bytes = r.Span(P + 2, count);
  std::string text(bytes.begin(), bytes.end());
  const std::vector<INT> dx = RecordedSpacing(p.Dc(), p.State().PageToDevice(), text);
  ExtTextOutA(p.Dc(), r.I16(after + 2), r.I16(after), 0, nullptr, text.data(), static_cast<UINT>(text.size()),
              dx.empty() ? nullptr : dx.data());
}

// META_EXTTEXTOUT: y, x, count, options, [rectangle], string (padded), [dx].
void ExtTextOutRecord(WmfPlayer& p, R r) {
  int y = r.I16(P), x = r.I16(P + 2);
  WORD count = r.U16(P + 4), options = r.U16(P + 6);
  bool hasRect = options & (ETO_OPAQUE | ETO_CLIPPED);
  RECT rect{};
  std::uint64_t at = P + 8;
  if (hasRect) {
    rect = {r.I16(at), r.I16(at + 2), r.I16(at + 4), r.I16(at + 6)};
    at += 8;
  }
  std::uint64_t dxAt = at + ((std::uint64_t{count} + 1) & ~std::uint64_t{1});
  // Producers often leave the dx array out; take it only when the record holds it whole.
  std::vector<INT> dx;
  if (count && r.HasArray(dxAt, count, 2)) {
    for (WORD i = 0; i < count; ++i) dx.push_back(r.I16(dxAt + i * 2u));
  }
  const INT* dxArg = dx.empty() ? nullptr : dx.data();
  const UINT drawOptions = options & (ETO_OPAQUE | ETO_CLIPPED);
  if (options & ETO_GLYPH_INDEX) {
    // The string's bytes are read as 16-bit glyph indices, count of them, as the
    // platform plays the record; here only those the record holds.
    const std::vector<WCHAR> glyphs = GlyphIndices(r, at, count);
    if (!dxArg) {
      dx = RecordedSpacing(p.Dc(), p.State().PageToDevice(), glyphs);
      dxArg = dx.empty() ? nullptr : dx.data();
    }
    ExtTextOutW(p.Dc(), x, y, drawOptions | ETO_GLYPH_INDEX, hasRect ? &rect : nullptr, glyphs.data(),
                static_cast<UINT>(glyphs.size()), dxArg);
    return;
  }
  std::span<const BYTE> bytes = r.Span(at, count);
  std::string text(bytes.begin(), bytes.end());
  // The conversion records the spacing of a run that comes without it.
  if (!dxArg) {
    dx = RecordedSpacing(p.Dc(), p.State().PageToDevice(), text);
    dxArg = dx.empty() ? nullptr : dx.data();
  }
  // A string the record does not hold draws nothing of it, and nothing past the record is read.
  ExtTextOutA(p.Dc(), x, y, drawOptions, hasRect ? &rect : nullptr, text.data(), static_cast<UINT>(text.size()), dxArg);
}

void ExcludeClipRectRecord(WmfPlayer& p, R r) {
  RECT b = Box(r, P);
  ExcludeClipRect(p.Dc(), b.left, b.top, b.right, b.bottom);
}
void IntersectClipRectRecord(WmfPlayer& p, R r) {
  RECT b = Box(r, P);
  IntersectClipRect(p.Dc(), b.left, b.top, b.right, b.bottom);
}
void OffsetClipRgnRecord(WmfPlayer& p, R r) {
  POINT origin[2] = {{0, 0}, {r.I16(P + 2), r.I16(P)}};
  LPtoDP(p.Dc(), origin, 2);
  OffsetClipRgn(p.Dc(), origin[1].x - origin[0].x, origin[1].y - origin[0].y);
}

HRGN RegionAt(WmfPlayer& p, WORD index) {
  HGDIOBJ object = p.Object(index);
  return object && GetObjectType(object) == OBJ_REGION ? static_cast<HRGN>(object) : nullptr;
}
HBRUSH BrushAt(WmfPlayer& p, WORD index) {
  HGDIOBJ object = p.Object(index);
  return object && GetObjectType(object) == OBJ_BRUSH ? static_cast<HBRUSH>(object) : nullptr;
}

// META_FILLREGION: region, brush. META_FRAMEREGION: region, brush, height, width.
void FillRegionRecord(WmfPlayer& p, R r) {
  HRGN region = RegionAt(p, r.U16(P));
  HBRUSH brush = BrushAt(p, r.U16(P + 2));
  if (region && brush) FillRgn(p.Dc(), region, brush);
}
void FrameRegionRecord(WmfPlayer& p, R r) {
  HRGN region = RegionAt(p, r.U16(P));
  HBRUSH brush = BrushAt(p, r.U16(P + 2));
  if (region && brush) FrameRgn(p.Dc(), region, brush, r.I16(P + 6), r.I16(P + 4));
}
template <BOOL (*Draw)(HDC, HRGN)>
void RegionRecord(WmfPlayer& p, R r) {
  if (HRGN region = RegionAt(p, r.U16(P))) Draw(p.Dc(), region);
}

}  // namespace

void AddWmfDrawHandlers(WmfHandlerTable& t) {
  t[META_LINETO] = LineToRecord;
  t[META_POLYGON] = PolygonRecord;
  t[META_POLYLINE] = PolylineRecord;
  t[META_POLYPOLYGON] = PolyPolygonRecord;
  t[META_RECTANGLE] = RectangleRecord;
  t[META_ELLIPSE] = EllipseRecord;
  t[META_ROUNDRECT] = RoundRectRecord;
  t[META_ARC] = ArcRecord<Arc>;
  t[META_PIE] = ArcRecord<Pie>;
  t[META_CHORD] = ArcRecord<Chord>;
  t[META_SETPIXEL] = SetPixelRecord;
  t[META_FLOODFILL] = FloodFillRecord;
  t[META_EXTFLOODFILL] = ExtFloodFillRecord;
  t[META_PATBLT] = PatBltRecord;
  t[META_TEXTOUT] = TextOutRecord;
  t[META_EXTTEXTOUT] = ExtTextOutRecord;
  t[META_EXCLUDECLIPRECT] = ExcludeClipRectRecord;
  t[META_INTERSECTCLIPRECT] = IntersectClipRectRecord;
  t[META_OFFSETCLIPRGN] = OffsetClipRgnRecord;
  t[META_FILLREGION] = FillRegionRecord;
  t[META_FRAMEREGION] = FrameRegionRecord;
  t[META_INVERTREGION] = RegionRecord<InvertRgn>;
  t[META_PAINTREGION] = RegionRecord<PaintRgn>;
}

}  // namespace gdi
