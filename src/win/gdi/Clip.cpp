// Region objects and the DC's clip: creation, combination, queries, painting regions, and clip selection.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "win/gdi/Draw.h"
#include "win/gdi/Shapes.h"

namespace gdi {

namespace {

// Callers check the result for null, and the shared_ptr they hold keeps the region object alive
// while they work on it.
std::shared_ptr<RegionObject> LookupRgn(HRGN rgn) { return LookupAs<RegionObject>(rgn, ObjectKind::Region); }

// Moves the region into a new registered object. Whoever gets the handle owns it, as FrameRgn
// shows by deleting its temporary one.
HRGN NewRegion(Region r) {
  auto object = std::make_shared<RegionObject>();
  object->region = std::move(r);
  return static_cast<HRGN>(Register(std::move(object)));
}

// Regions made from shapes without a DC are cut to this box, so their size stays bounded.
constexpr RECT kShapeBounds{-(1 << 15), -(1 << 15), 1 << 15, 1 << 15};

// Any fill mode other than WINDING is taken as ALTERNATE, and whatever lies outside kShapeBounds
// is cut off.
HRGN PolygonsRegion(const std::vector<PolygonF>& polys, int fillMode) {
  Region r;
  ScanPolygonsToRegion(polys, fillMode == WINDING ? WINDING : ALTERNATE, kShapeBounds, r);
  return NewRegion(std::move(r));
}

// A shape's outline for a region: the same box rules as drawing in MM_TEXT.
ShapeFrame RegionFrame(int l, int t, int r, int b) {
  DcState identity;
  return MakeFrame(identity, l, t, r, b);
}

}  // namespace

// Changes the DC's own clip and reports the kind of the effective clip, which also depends on
// other state such as the meta region. In RGN_COPY a null region removes the clip; the other modes
// need a region to combine with.
int SelectClip(DcObject& dc, const Region* region, int mode) {
  DcState& s = dc.state;
  if (mode == RGN_COPY) {
    if (region) s.clip = *region;
    else s.clip.reset();
  } else {
    if (!region) return ERROR;
    if (!s.clip) {
      // No clip means the whole surface.
      const Dib* surface = dc.memory ? (s.bitmap ? s.bitmap->pixels.get() : nullptr) : dc.target;
      // Combining needs a real region to start from. On a 100 by 50 surface, RGN_DIFF with
      // (0,0,10,50) then leaves (10,0,100,50). Without a surface the start is an empty rectangle.
      s.clip = Region(RECT{0, 0, surface ? surface->Width() : 0, surface ? surface->Height() : 0});
    }
    Region result;
    // The result is built apart from its operands and moved into the clip only once Combine has
    // succeeded.
    if (!Region::Combine(*s.clip, *region, mode, result)) return ERROR;
    s.clip = std::move(result);
  }
  // Must follow the change to s.clip and come before EffectiveClip is read; OffsetClipRgn and
  // SetMetaRgn keep the same order.
  dc.ClipChanged();
  return dc.EffectiveClip().Kind();
}

}  // namespace gdi

using namespace gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return NewRegion(Region(RECT{left, top, right, bottom}));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  const ShapeFrame f = RegionFrame(left, top, right, bottom);
  // An empty box still yields a valid handle, to an empty region, rather than null.
  if (f.Empty()) return NewRegion(Region());
  // A region holds the pixels inside the outline, its right and bottom edge included.
  ShapeFrame g = f;
  g.right += 1;
  g.bottom += 1;
  return PolygonsRegion({EllipsePoints(g)}, ALTERNATE);
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  ShapeFrame f = RegionFrame(left, top, right, bottom);
  if (f.Empty()) return NewRegion(Region());
  f.right += 1;
  f.bottom += 1;
  // The signs of the corner sizes are dropped. Converting to double before taking the absolute
  // value keeps the most negative int from overflowing.
  return PolygonsRegion(
      {RoundRectPoints(f, std::fabs(static_cast<double>(width)), std::fabs(static_cast<double>(height)))}, ALTERNATE);
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
  // A negative count fails the first comparison, so the cast to an unsigned type only sees
  // positive numbers.
  if (!pts || count < 2 || static_cast<std::size_t>(count) > kMaxPoints) return nullptr;
  PolygonF p;
  for (int i = 0; i < count; ++i) p.push_back({static_cast<double>(pts[i].x), static_cast<double>(pts[i].y)});
  return PolygonsRegion({p}, fillMode);
}

HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polyCount, int fillMode) {
  if (!pts || !counts || polyCount <= 0) return nullptr;
  std::vector<PolygonF> polys;
  std::size_t offset = 0;
  for (int i = 0; i < polyCount; ++i) {
    // The limit applies to the points of all polygons together, not to each one. The negative test
    // has to come before the casts, which would turn -1 into a huge count.
    if (counts[i] < 0 || offset + static_cast<std::size_t>(counts[i]) > kMaxPoints) return nullptr;
    PolygonF p;
    for (int k = 0; k < counts[i]; ++k)
      p.push_back({static_cast<double>(pts[offset + k].x), static_cast<double>(pts[offset + k].y)});
    // The polygons lie back to back in pts: with counts 4 and 3, the second one reads points 4 to
    // 6.
    offset += static_cast<std::size_t>(counts[i]);
    polys.push_back(std::move(p));
  }
  // All polygons go into one scan so that the fill mode works across them: with ALTERNATE, a
  // square inside another leaves a hole.
  return PolygonsRegion(polys, fillMode);
}

HRGN ExtCreateRegion(const XFORM* xform, DWORD size, const RGNDATA* data) {
  if (!data || size < sizeof(RGNDATAHEADER)) return nullptr;
  RGNDATAHEADER header;
  // Copying the header out avoids relying on the alignment of the caller's buffer.
  std::memcpy(static_cast<void*>(&header), static_cast<const void*>(data), sizeof header);
  if (header.dwSize < sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES) return nullptr;
  // Checking dwSize against size first keeps the unsigned subtraction from wrapping, and dividing
  // avoids an overflowing product. With size 64 and a 32-byte header there is room for 32 / 16 = 2
  // rectangles, so an nCount of 3 is refused.
  if (header.dwSize > size || (size - header.dwSize) / sizeof(RECT) < header.nCount) return nullptr;
  // Checked before the list is allocated, so the count in the data cannot ask for unbounded
  // memory.
  if (header.nCount > Region::kMaxRects) return nullptr;
  const BYTE* rects = reinterpret_cast<const BYTE*>(data) + header.dwSize;
  // An identity matrix counts as no transform, so those rectangles take the exact union path and
  // are not cut to kShapeBounds.
  const bool transform = xform && !(xform->eM11 == 1 && xform->eM12 == 0 && xform->eM21 == 0 && xform->eM22 == 1 &&
                                    xform->eDx == 0 && xform->eDy == 0);
  const Matrix m = xform ? FromXform(*xform) : Matrix{};
  // Rectangles may arrive in any order and overlap: they are united band by band.
  std::vector<RECT> list(header.nCount);
  if (header.nCount) std::memcpy(list.data(), rects, header.nCount * sizeof(RECT));
  std::sort(list.begin(), list.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
  Region result;
  if (!transform) {
    // Pairwise unions keep the work near n log n for many small rectangles.
    std::vector<Region> parts;
    parts.reserve(list.size());
    for (const RECT& rect : list) parts.emplace_back(rect);
    while (parts.size() > 1) {
      // Each round halves the number of parts, rounding up: 5 become 3, then 2, then 1. With an
      // odd count the last part has no partner and moves on unchanged.
      std::vector<Region> merged((parts.size() + 1) / 2);
      for (std::size_t i = 0; i < parts.size(); i += 2) {
        if (i + 1 == parts.size()) merged[i / 2] = std::move(parts[i]);
        else if (!Region::Combine(parts[i], parts[i + 1], RGN_OR, merged[i / 2])) return nullptr;
      }
      parts = std::move(merged);
    }
    if (!parts.empty()) result = std::move(parts[0]);
  } else {
    // All four corners are mapped, since a rotation or shear turns a rectangle into a general
    // quadrilateral. WINDING keeps overlaps of rectangles filled, where ALTERNATE would cut them
    // out.
    std::vector<PolygonF> polys;
    for (const RECT& r : list)
      polys.push_back(
          {m.Apply(r.left, r.top), m.Apply(r.right, r.top), m.Apply(r.right, r.bottom), m.Apply(r.left, r.bottom)});
    ScanPolygonsToRegion(polys, WINDING, kShapeBounds, result);
  }
  return NewRegion(std::move(result));
}

// The destination must already be a region; its contents are replaced and its handle stays the
// same. RGN_COPY returns before src2 is looked up, so src2 may be anything in that mode.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  auto d = LookupRgn(dest), a = LookupRgn(src1);
  if (!d || !a) return ERROR;
  if (mode == RGN_COPY) {
    d->region = a->region;
    return d->region.Kind();
  }
  auto b = LookupRgn(src2);
  if (!b || mode < RGN_AND || mode > RGN_DIFF) return ERROR;
  // A separate output lets dest be the same region as src1 or src2, and leaves dest as it was when
  // Combine fails.
  Region out;
  if (!Region::Combine(a->region, b->region, mode, out)) return ERROR;
  d->region = std::move(out);
  return d->region.Kind();
}

int OffsetRgn(HRGN rgn, int x, int y) {
  auto r = LookupRgn(rgn);
  if (!r) return ERROR;
  r->region.Offset(x, y);
  return r->region.Kind();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  auto r = LookupRgn(rgn);
  return r && r->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
  auto r = LookupRgn(rgn);
  return r && rect && r->region.Intersects(*rect) ? TRUE : FALSE;
}

int GetRgnBox(HRGN rgn, LPRECT rect) {
  auto r = LookupRgn(rgn);
  if (!r || !rect) return ERROR;
  *rect = r->region.Box();
  return r->region.Kind();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto ra = LookupRgn(a), rb = LookupRgn(b);
  // ERROR is 0, the same value as FALSE, so a caller cannot tell a bad handle from two different
  // regions.
  if (!ra || !rb) return ERROR;
  return ra->region == rb->region ? TRUE : FALSE;
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  auto r = LookupRgn(rgn);
  if (!r) return FALSE;
  r->region = Region(RECT{left, top, right, bottom});
  return TRUE;
}

// Meant to be called twice: with null data it returns the size needed, then it fills a buffer of
// at least that size. A buffer that is too small gets nothing written and returns 0.
DWORD GetRegionData(HRGN rgn, DWORD size, RGNDATA* data) {
  auto r = LookupRgn(rgn);
  if (!r) return 0;
  const std::vector<RECT> rects = r->region.Rects();
  // Three rectangles need 32 + 3 * 16 = 80 bytes.
  const std::size_t needed = sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT);
  if (needed > 0xFFFFFFFFu) return 0;
  if (!data) return static_cast<DWORD>(needed);
  if (size < needed) return 0;
  RGNDATAHEADER header;
  header.nCount = static_cast<DWORD>(rects.size());
  header.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  header.rcBound = r->region.Box();
  std::memcpy(static_cast<void*>(data), &header, sizeof header);
  if (!rects.empty())
    std::memcpy(reinterpret_cast<BYTE*>(data) + sizeof header, rects.data(), rects.size() * sizeof(RECT));
  return static_cast<DWORD>(needed);
}

namespace {

// Regions passed to drawing calls are in logical units; they move by the DC's origin only.
Region ToDeviceRegion(const DcState& s, const Region& r) {
  const Matrix m = DeviceMatrix(s);
  // Without scaling or rotation a shift is enough, and the rectangles stay exact. Other matrices
  // go through the polygon scan below: at scale 2, (1,1,3,2) becomes (2,2,6,4).
  if (m.m11 == 1 && m.m22 == 1 && m.Rectilinear()) {
    Region out = r;
    out.Offset(RoundCoord(m.dx), RoundCoord(m.dy));
    return out;
  }
  std::vector<PolygonF> polys;
  for (const RECT& rc : r.Rects())
    polys.push_back({m.Apply(rc.left, rc.top), m.Apply(rc.right, rc.top), m.Apply(rc.right, rc.bottom),
                     m.Apply(rc.left, rc.bottom)});
  Region out;
  ScanPolygonsToRegion(polys, WINDING, {-(1 << 28), -(1 << 28), 1 << 28, 1 << 28}, out);
  return out;
}

// A null brush stands for the one selected in the DC; with invert set no brush is used.
BOOL PaintRegion(HDC dc, HRGN rgn, const BrushObject* brush, bool invert) {
  auto r = LookupRgn(rgn);
  Target t = Resolve(dc);
  if (!r || !t.dc) return FALSE;
  // A DC that resolves but has nothing to draw on counts as success; only a bad region or DC
  // handle fails.
  if (!t.ok) return TRUE;
  DcState& s = t.dc->state;
  // R2_NOT depends on the destination alone, so the colour 0 given here has no effect.
  Ink ink = invert ? SolidInk(0, R2_NOT) : BrushInk(s, brush ? *brush : *s.brush);
  // A brush passed in by FillRgn is copied whatever the DC's drawing mode; PaintRgn keeps the
  // operation that BrushInk chose.
  if (!invert && brush) ink.rop2 = R2_COPYPEN;
  SpanPainter painter(*t.surface, *t.clip, ink);
  painter.FillRegion(ToDeviceRegion(s, r->region));
  return TRUE;
}

}  // namespace

BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush) {
  auto b = LookupAs<BrushObject>(brush, ObjectKind::Brush);
  if (!b) return FALSE;
  // The shared_ptr b keeps the brush alive while PaintRegion uses the raw pointer.
  return PaintRegion(dc, rgn, b.get(), false);
}

BOOL PaintRgn(HDC dc, HRGN rgn) { return PaintRegion(dc, rgn, nullptr, false); }
BOOL InvertRgn(HDC dc, HRGN rgn) { return PaintRegion(dc, rgn, nullptr, true); }

BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height) {
  auto r = LookupRgn(rgn);
  auto b = LookupAs<BrushObject>(brush, ObjectKind::Brush);
  if (!r || !b || width <= 0 || height <= 0) return FALSE;
  width = std::min(width, 1 << 14);
  height = std::min(height, 1 << 14);
  // The frame is the region less the region shrunk by (width, height) on every side.
  Region inner = r->region;
  // A pixel stays in inner only if the region also covers the pixels width to its left and right
  // and height above and below. For (0,0,10,10) with width 2 and height 1, inner ends as (2,1,8,9)
  // and the frame is the rest.
  for (auto [dx, dy] : {std::pair{width, 0}, std::pair{-width, 0}, std::pair{0, height}, std::pair{0, -height}}) {
    Region moved = r->region;
    moved.Offset(dx, dy);
    if (!Region::Combine(inner, moved, RGN_AND, inner)) return FALSE;
  }
  Region frame;
  if (!Region::Combine(r->region, inner, RGN_DIFF, frame)) return FALSE;
  // FillRgn takes a handle, so the frame is registered for the length of the call; the result is
  // kept before the handle is deleted.
  HRGN temp = NewRegion(std::move(frame));
  const BOOL ok = FillRgn(dc, temp, brush);
  DeleteObject(temp);
  return ok;
}

int SelectClipRgn(HDC dc, HRGN rgn) { return ExtSelectClipRgn(dc, rgn, RGN_COPY); }

int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) {
  auto d = LookupDC(dc);
  if (!d || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // A null handle has a meaning only for RGN_COPY, where it removes the clip.
  if (!rgn) return mode == RGN_COPY ? SelectClip(*d, nullptr, RGN_COPY) : ERROR;
  auto r = LookupRgn(rgn);
  if (!r) return ERROR;
  // The region is used in device units, with no mapping through the DC. SelectClip copies it, so
  // the caller may change or delete its region afterwards.
  return SelectClip(*d, &r->region, mode);
}

namespace {
int ClipWithRect(HDC dc, int l, int t, int r, int b, int mode) {
  auto d = LookupDC(dc);
  if (!d) return ERROR;
  const Matrix m = DeviceMatrix(d->state);
  // The corners arrive in logical units, while the clip is kept in device pixels.
  const PointF a = m.Apply(l, t), c = m.Apply(r, b);
  if (!d->ClipRect(RECT{RoundCoord(a.x), RoundCoord(a.y), RoundCoord(c.x), RoundCoord(c.y)}, mode)) return ERROR;
  return d->EffectiveClip().Kind();
}
}  // namespace

int IntersectClipRect(HDC dc, int l, int t, int r, int b) { return ClipWithRect(dc, l, t, r, b, RGN_AND); }
int ExcludeClipRect(HDC dc, int l, int t, int r, int b) { return ClipWithRect(dc, l, t, r, b, RGN_DIFF); }

int OffsetClipRgn(HDC dc, int x, int y) {
  auto d = LookupDC(dc);
  if (!d) return ERROR;
  if (d->state.clip) {
    const Matrix m = DeviceMatrix(d->state);
    // The arguments are distances, so only the scale applies and the origin is left out: with m11
    // at 2, an x of 5 moves the clip 10 pixels.
    d->state.clip->Offset(RoundCoord(x * m.m11), RoundCoord(y * m.m22));
    d->ClipChanged();
  }
  return d->EffectiveClip().Kind();
}

int GetClipBox(HDC dc, LPRECT rect) {
  auto d = LookupDC(dc);
  if (!d || !rect) return ERROR;
  const Region& clip = d->EffectiveClip();
  RECT box = clip.Box();
  Matrix inverse;
  // If the matrix has no inverse, the box is returned in device units.
  if (DeviceMatrix(d->state).Invert(inverse)) {
    const PointF a = inverse.Apply(box.left, box.top), b = inverse.Apply(box.right, box.bottom);
    // A flipped axis swaps the edges on the way back, so they are put in order again.
    box = NormalizeRect({RoundCoord(a.x), RoundCoord(a.y), RoundCoord(b.x), RoundCoord(b.y)});
  }
  *rect = box;
  return clip.Kind();
}

// Returns 1 with a copy of the clip, 0 when none is set, leaving rgn untouched, and -1 for a bad
// handle. The meta region is not part of the copy.
int GetClipRgn(HDC dc, HRGN rgn) {
  auto d = LookupDC(dc);
  auto r = LookupRgn(rgn);
  if (!d || !r) return -1;
  if (!d->state.clip) return 0;
  r->region = *d->state.clip;
  return 1;
}

// Folds the clip into the meta region, so repeated calls can only narrow it, and then starts
// afresh with no clip.
int SetMetaRgn(HDC dc) {
  auto d = LookupDC(dc);
  if (!d) return ERROR;
  DcState& s = d->state;
  if (s.clip) {
    if (s.metaClip) {
      Region merged;
      if (!Region::Combine(*s.metaClip, *s.clip, RGN_AND, merged)) return ERROR;
      s.metaClip = std::move(merged);
    } else {
      s.metaClip = std::move(*s.clip);
    }
    // Needed even after the move above: a moved-from optional value still counts as set, and would
    // go on being used as a clip.
    s.clip.reset();
  }
  d->ClipChanged();
  return d->EffectiveClip().Kind();
}

BOOL PtVisible(HDC dc, int x, int y) {
  auto d = LookupDC(dc);
  if (!d) return FALSE;
  const PointF p = ToDevice(d->state, POINT{x, y});
  return d->EffectiveClip().Contains(RoundCoord(p.x), RoundCoord(p.y)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC dc, const RECT* rect) {
  auto d = LookupDC(dc);
  if (!d || !rect) return FALSE;
  const Matrix m = DeviceMatrix(d->state);
  const PointF a = m.Apply(rect->left, rect->top), b = m.Apply(rect->right, rect->bottom);
  return d->EffectiveClip().Intersects({RoundCoord(a.x), RoundCoord(a.y), RoundCoord(b.x), RoundCoord(b.y)}) ? TRUE
                                                                                                             : FALSE;
}
