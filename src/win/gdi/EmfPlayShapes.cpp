// Enhanced-metafile records that draw lines, curves, filled shapes and paths.
#include <vector>

#include "win/gdi/EmfPlayer.h"

namespace gdi {

namespace {

using R = const MetafileBytes&;

// Points after rclBounds and the count (at 24), in 32-bit or 16-bit form; the count
// was checked against the record at load.
template <bool small>
std::vector<POINT> Points(R r, std::uint64_t at, DWORD count) {
  // Sizing the vector once lets the loop assign by index; a count of zero gives an empty vector,
  // so callers must not assume that data() points at anything.
  std::vector<POINT> points(count);
  // A 16-bit point takes 4 bytes and a 32-bit one 8, so with at = 28, point 3 is read at 40 or at
  // 52. The index is widened to 64 bits before multiplying, so a large count cannot wrap the
  // offset.
  for (DWORD i = 0; i < count; ++i)
    points[i] = small ? r.Point16(at + std::uint64_t{i} * 4) : r.Point(at + std::uint64_t{i} * 8);
  return points;
}

// The GDI call is a template argument, so each pair of point width and call becomes a plain
// function with the handler signature that the table stores. Draw must take its count as a DWORD,
// as PolyBezier, PolyBezierTo and PolylineTo do.
template <bool small, BOOL (*Draw)(HDC, const POINT*, DWORD)>
void PolyRecord(EmfPlayer& p, R r) {
  DWORD count = r.U32(24);
  std::vector<POINT> points = Points<small>(r, 28, count);
  Draw(p.Dc(), points.data(), count);
}

// Polygon and Polyline take an int count, which does not match the pointer type of PolyRecord's
// Draw parameter, so these two wrappers adapt them.
BOOL PolygonCall(HDC dc, const POINT* pts, DWORD n) { return Polygon(dc, pts, static_cast<int>(n)); }
BOOL PolylineCall(HDC dc, const POINT* pts, DWORD n) { return Polyline(dc, pts, static_cast<int>(n)); }

// Poly-polygons: nPolys, total points, the counts, the points.
template <bool small, bool polygon>
void PolyPolyRecord(EmfPlayer& p, R r) {
  DWORD polys = r.U32(24), total = r.U32(28);
  std::vector<DWORD> counts(polys);
  // One DWORD count per polygon starts at 32 and the points come straight after: with two polygons
  // the counts are at 32 and 36 and the points start at 40.
  for (DWORD i = 0; i < polys; ++i) counts[i] = r.U32(32 + std::uint64_t{i} * 4);
  std::vector<POINT> points = Points<small>(r, 32 + std::uint64_t{polys} * 4, total);
  if (polys == 0) return;
  if constexpr (polygon) {
    // PolyPolygon wants INT counts while PolyPolyline takes DWORDs, so only the polygon form needs
    // this copy.
    std::vector<INT> ints(counts.begin(), counts.end());
    PolyPolygon(p.Dc(), points.data(), ints.data(), static_cast<int>(polys));
  } else {
    PolyPolyline(p.Dc(), points.data(), counts.data(), polys);
  }
}

template <bool small>
void PolyDrawRecord(EmfPlayer& p, R r) {
  DWORD count = r.U32(24);
  std::vector<POINT> points = Points<small>(r, 28, count);
  // One type byte per point follows the whole point array, so its start depends on the point
  // width: three points put it at 40 in the 16-bit form and at 52 in the 32-bit form.
  std::uint64_t typesAt = 28 + std::uint64_t{count} * (small ? 4 : 8);
  std::vector<BYTE> types(count);
  for (DWORD i = 0; i < count; ++i) types[i] = r.U8(typesAt + i);
  PolyDraw(p.Dc(), points.data(), types.data(), static_cast<int>(count));
}

// Only the end point is in the record. The line starts at the DC's current position, which earlier
// records such as EMR_MOVETOEX left there, so records must play in file order.
void LineToRecord(EmfPlayer& p, R r) { LineTo(p.Dc(), r.I32(8), r.I32(12)); }

void RectangleRecord(EmfPlayer& p, R r) {
  RECT b = r.Rect(8);
  Rectangle(p.Dc(), b.left, b.top, b.right, b.bottom);
}
void EllipseRecord(EmfPlayer& p, R r) {
  RECT b = r.Rect(8);
  Ellipse(p.Dc(), b.left, b.top, b.right, b.bottom);
}
void RoundRectRecord(EmfPlayer& p, R r) {
  RECT b = r.Rect(8);
  // The box fills bytes 8 to 23; the width and height of the corner ellipse follow it.
  RoundRect(p.Dc(), b.left, b.top, b.right, b.bottom, r.I32(24), r.I32(28));
}

// Arc, chord, pie and arc-to: the box, then the start and end radials.
template <BOOL (*Draw)(HDC, int, int, int, int, int, int, int, int)>
void ArcRecord(EmfPlayer& p, R r) {
  RECT b = r.Rect(8);
  // The last four values are two points that only give directions from the centre of the box, so
  // they need not lie on the curve. Which way round the curve runs is the DC's arc direction, set
  // by EMR_SETARCDIRECTION.
  Draw(p.Dc(), b.left, b.top, b.right, b.bottom, r.I32(24), r.I32(28), r.I32(32), r.I32(36));
}

void AngleArcRecord(EmfPlayer& p, R r) {
  float start = r.F32(20), sweep = r.F32(24);
  if (!(start == start) || !(sweep == sweep)) return;  // NaN angles draw nothing
  AngleArc(p.Dc(), r.I32(8), r.I32(12), r.U32(16), start, sweep);
}

void SetPixelVRecord(EmfPlayer& p, R r) { SetPixelV(p.Dc(), r.I32(8), r.I32(12), MetafileColor(r.U32(16))); }
void ExtFloodFillRecord(EmfPlayer& p, R r) {
  // The last value selects whether the colour is the border that stops the fill or the surface
  // that gets filled.
  ExtFloodFill(p.Dc(), r.I32(8), r.I32(12), MetafileColor(r.U32(16)), r.U32(20));
}

// Between BeginPath and EndPath the DC collects the output of the drawing handlers above instead
// of painting it, so those handlers need no path mode of their own.
void BeginPathRecord(EmfPlayer& p, R) { BeginPath(p.Dc()); }
void EndPathRecord(EmfPlayer& p, R) { EndPath(p.Dc()); }
void AbortPathRecord(EmfPlayer& p, R) { AbortPath(p.Dc()); }
void CloseFigureRecord(EmfPlayer& p, R) { CloseFigure(p.Dc()); }
// Filling and stroking need a path already ended, and they discard it afterwards. That is why
// drawing both interior and outline has its own record instead of a fill followed by a stroke.
void FillPathRecord(EmfPlayer& p, R) { FillPath(p.Dc()); }
void StrokePathRecord(EmfPlayer& p, R) { StrokePath(p.Dc()); }
void StrokeAndFillPathRecord(EmfPlayer& p, R) { StrokeAndFillPath(p.Dc()); }
// Flattening and widening rewrite the ended path and keep it in the DC, so a later fill, stroke or
// clip record can still use it.
void FlattenPathRecord(EmfPlayer& p, R) { FlattenPath(p.Dc()); }
void WidenPathRecord(EmfPlayer& p, R) { WidenPath(p.Dc()); }

}  // namespace

void AddEmfShapeHandlers(EmfHandlerTable& t) {
  // The flag must agree with the record type: true reads 4-byte points, false 8-byte ones, and a
  // mismatch would misplace every point after the first.
  t[EMR_POLYGON] = PolyRecord<false, PolygonCall>;
  t[EMR_POLYLINE] = PolyRecord<false, PolylineCall>;
  t[EMR_POLYBEZIER] = PolyRecord<false, PolyBezier>;
  t[EMR_POLYBEZIERTO] = PolyRecord<false, PolyBezierTo>;
  t[EMR_POLYLINETO] = PolyRecord<false, PolylineTo>;
  t[EMR_POLYGON16] = PolyRecord<true, PolygonCall>;
  t[EMR_POLYLINE16] = PolyRecord<true, PolylineCall>;
  t[EMR_POLYBEZIER16] = PolyRecord<true, PolyBezier>;
  t[EMR_POLYBEZIERTO16] = PolyRecord<true, PolyBezierTo>;
  t[EMR_POLYLINETO16] = PolyRecord<true, PolylineTo>;
  t[EMR_POLYPOLYGON] = PolyPolyRecord<false, true>;
  t[EMR_POLYPOLYLINE] = PolyPolyRecord<false, false>;
  t[EMR_POLYPOLYGON16] = PolyPolyRecord<true, true>;
  t[EMR_POLYPOLYLINE16] = PolyPolyRecord<true, false>;
  t[EMR_POLYDRAW] = PolyDrawRecord<false>;
  t[EMR_POLYDRAW16] = PolyDrawRecord<true>;
  t[EMR_LINETO] = LineToRecord;
  t[EMR_RECTANGLE] = RectangleRecord;
  t[EMR_ELLIPSE] = EllipseRecord;
  t[EMR_ROUNDRECT] = RoundRectRecord;
  t[EMR_ARC] = ArcRecord<Arc>;
  t[EMR_ARCTO] = ArcRecord<ArcTo>;
  t[EMR_CHORD] = ArcRecord<Chord>;
  t[EMR_PIE] = ArcRecord<Pie>;
  t[EMR_ANGLEARC] = AngleArcRecord;
  t[EMR_SETPIXELV] = SetPixelVRecord;
  t[EMR_EXTFLOODFILL] = ExtFloodFillRecord;
  t[EMR_BEGINPATH] = BeginPathRecord;
  t[EMR_ENDPATH] = EndPathRecord;
  t[EMR_ABORTPATH] = AbortPathRecord;
  t[EMR_CLOSEFIGURE] = CloseFigureRecord;
  t[EMR_FILLPATH] = FillPathRecord;
  t[EMR_STROKEPATH] = StrokePathRecord;
  t[EMR_STROKEANDFILLPATH] = StrokeAndFillPathRecord;
  t[EMR_FLATTENPATH] = FlattenPathRecord;
  t[EMR_WIDENPATH] = WidenPathRecord;
}

}  // namespace gdi
