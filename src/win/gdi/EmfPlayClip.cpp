// Enhanced-metafile records that clip, and that fill, frame, paint or invert regions.
#include "win/gdi/EmfPlayer.h"

namespace gdi {

namespace {

using R = const MetafileBytes&;

// RGNDATA of cb bytes at `at`, checked at load; with `xform` its rectangles are mapped.
HRGN Region(R r, std::uint64_t at, DWORD cb, const XFORM* xform) {
  if (cb < sizeof(RGNDATAHEADER) || !r.Has(at, cb)) return nullptr;
  // RGNDATA is read in place only if it is aligned for its DWORDs; records are.
  return ExtCreateRegion(xform, cb, reinterpret_cast<const RGNDATA*>(r.Data() + at));
}

// EMR_EXTSELECTCLIPRGN: cbRgnData, iMode, RgnData in the metafile's device units.
void ExtSelectClipRgnRecord(EmfPlayer& p, R r) {
  DWORD cb = r.U32(8);
  int mode = r.I32(12);
  if (mode < RGN_AND || mode > RGN_COPY) return;
  if (cb == 0) {
    // No region: only RGN_COPY means something, back to the meta region.
    if (mode == RGN_COPY) ExtSelectClipRgn(p.Dc(), nullptr, RGN_COPY);
    return;
  }
  XFORM placement = p.Placement().ToXFORM();
  HRGN region = Region(r, 16, cb, &placement);
  if (!region) return;
  ExtSelectClipRgn(p.Dc(), region, mode);
  DeleteObject(region);
}

void IntersectClipRectRecord(EmfPlayer& p, R r) {
  RECT c = r.Rect(8);
  IntersectClipRect(p.Dc(), c.left, c.top, c.right, c.bottom);
}
void ExcludeClipRectRecord(EmfPlayer& p, R r) {
  RECT c = r.Rect(8);
  ExcludeClipRect(p.Dc(), c.left, c.top, c.right, c.bottom);
}

// The offset is logical; the DC's clip lives in device pixels.
void OffsetClipRgnRecord(EmfPlayer& p, R r) {
  POINT origin[2] = {{0, 0}, r.Point(8)};
  LPtoDP(p.Dc(), origin, 2);
  OffsetClipRgn(p.Dc(), origin[1].x - origin[0].x, origin[1].y - origin[0].y);
}

void SetMetaRgnRecord(EmfPlayer& p, R) { SetMetaRgn(p.Dc()); }
void SelectClipPathRecord(EmfPlayer& p, R r) { SelectClipPath(p.Dc(), r.I32(8)); }

HBRUSH BrushAt(EmfPlayer& p, DWORD index) {
  HGDIOBJ object = p.Object(index);
  return object && GetObjectType(object) == OBJ_BRUSH ? static_cast<HBRUSH>(object) : nullptr;
}

// EMR_FILLRGN: rclBounds, cbRgnData, ihBrush, RgnData (logical units).
void FillRgnRecord(EmfPlayer& p, R r) {
  HBRUSH brush = BrushAt(p, r.U32(28));
  HRGN region = brush ? Region(r, 32, r.U32(24), nullptr) : nullptr;
  if (!region) return;
  FillRgn(p.Dc(), region, brush);
  DeleteObject(region);
}

// EMR_FRAMERGN: rclBounds, cbRgnData, ihBrush, szlStroke, RgnData.
void FrameRgnRecord(EmfPlayer& p, R r) {
  HBRUSH brush = BrushAt(p, r.U32(28));
  HRGN region = brush ? Region(r, 40, r.U32(24), nullptr) : nullptr;
  if (!region) return;
  FrameRgn(p.Dc(), region, brush, r.I32(32), r.I32(36));
  DeleteObject(region);
}

// EMR_INVERTRGN and EMR_PAINTRGN: rclBounds, cbRgnData, RgnData.
template <BOOL (*Draw)(HDC, HRGN)>
void RegionRecord(EmfPlayer& p, R r) {
  HRGN region = Region(r, 28, r.U32(24), nullptr);
  if (!region) return;
  Draw(p.Dc(), region);
  DeleteObject(region);
}

}  // namespace

void AddEmfClipHandlers(EmfHandlerTable& t) {
  t[EMR_EXTSELECTCLIPRGN] = ExtSelectClipRgnRecord;
  t[EMR_INTERSECTCLIPRECT] = IntersectClipRectRecord;
  t[EMR_EXCLUDECLIPRECT] = ExcludeClipRectRecord;
  t[EMR_OFFSETCLIPRGN] = OffsetClipRgnRecord;
  t[EMR_SETMETARGN] = SetMetaRgnRecord;
  t[EMR_SELECTCLIPPATH] = SelectClipPathRecord;
  t[EMR_FILLRGN] = FillRgnRecord;
  t[EMR_FRAMERGN] = FrameRgnRecord;
  t[EMR_INVERTRGN] = RegionRecord<InvertRgn>;
  t[EMR_PAINTRGN] = RegionRecord<PaintRgn>;
}

}  // namespace gdi
