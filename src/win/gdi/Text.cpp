// Text output: fonts realized through the transform, alignment, background, clipping, and crisp glyph masks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "win/gdi/Draw.h"
#include "win/gdi/FaceTable.h"
#include "win/gdi/FontEngine.h"
#include "win/gdi/MetafileText.h"

namespace gdi {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A run longer than this is cut: no caller shows more, and it bounds the work.
constexpr UINT kMaxRun = 8192;

struct RealizedFont {
  std::shared_ptr<const Font> font;
  double scaleX = 1, scaleY = 1;  // device pixels per logical unit
  double angle = 0;               // run direction on the device, radians counter-clockwise
  double logicalAngle = 0;        // the same before the world transform turns it
};

// What a LOGFONT asks for apart from its size and direction.
FontRequest RequestOf(const LOGFONTA& lf) {
  FontRequest q;
  q.faceName.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  q.weight = lf.lfWeight;
  q.italic = lf.lfItalic != 0;
  q.underline = lf.lfUnderline != 0;
  q.strikeOut = lf.lfStrikeOut != 0;
  q.charSet = lf.lfCharSet;
  q.pitchAndFamily = lf.lfPitchAndFamily;
  return q;
}

RealizedFont Realize(const DcState& s) {
  RealizedFont r;
  const Matrix m = DeviceMatrix(s);
  r.scaleX = ScaleX(m) > 0 ? ScaleX(m) : 1;
  r.scaleY = ScaleY(m) > 0 ? ScaleY(m) : 1;
  const LOGFONTA& lf = s.font->log;
  FontRequest q = RequestOf(lf);
  // A scaled height and width in whole device pixels towards zero, as the platform sizes
  // a font: 2.75 pixels ask for 2. A height below a pixel still asks for one.
  const double limit = kMaxFontPixels;
  q.height = static_cast<int>(std::clamp(std::trunc(lf.lfHeight * r.scaleY), -limit, limit));
  if (lf.lfHeight != 0 && q.height == 0) q.height = lf.lfHeight < 0 ? -1 : 1;
  q.width = static_cast<int>(std::clamp(std::trunc(std::fabs(static_cast<double>(lf.lfWidth)) * r.scaleX), 0.0, limit));
  const bool advanced = s.graphicsMode == GM_ADVANCED;
  if (advanced && m.m12 == 0 && m.m21 == 0 && std::fabs(m.m11) != std::fabs(m.m22)) {
    // One axis stretched more than the other: the font is made at its logical size and its
    // glyphs scaled by each axis's factor, as the platform transforms them.
    q.height = static_cast<int>(std::clamp(static_cast<double>(lf.lfHeight), -limit, limit));
    q.width = static_cast<int>(std::min(std::fabs(static_cast<double>(lf.lfWidth)), limit));
    q.scaleX = std::fabs(m.m11);
    q.scaleY = std::fabs(m.m22);
  }
  // In GM_COMPATIBLE an angle is measured in logical space, so one flipped axis turns it
  // the other way and the glyphs stay upright. In GM_ADVANCED the run takes the direction
  // the transform gives the x axis, turned by the escapement, and a transform that
  // mirrors mirrors the glyphs too.
  int escapement = lf.lfEscapement;
  int orientation = lf.lfOrientation;
  if (!advanced && (m.m11 < 0) != (m.m22 < 0)) {
    escapement = -escapement;
    orientation = -orientation;
  }
  r.logicalAngle = escapement * kPi / 1800;
  if (advanced) {
    q.mirrored = m.m11 * m.m22 - m.m12 * m.m21 < 0;
    if (q.mirrored) {
      escapement = -escapement;
      orientation = -orientation;
    }
    escapement += static_cast<int>(std::lround(std::atan2(-m.m12, m.m11) * 1800 / kPi));
  }
  q.escapement = ((escapement % 3600) + 3600) % 3600;
  q.orientation = orientation;
  r.font = RealizeFont(q);
  r.angle = q.escapement * kPi / 1800;
  return r;
}

// What a text call draws: characters, or glyph indices of the selected font.
struct Run {
  std::string_view chars;
  std::span<const std::uint16_t> glyphs;
  bool byIndex = false;

  std::size_t Size() const { return byIndex ? glyphs.size() : chars.size(); }
  int Advance(const Font& font, std::size_t i) const {
    return byIndex ? font.GlyphAdvance(glyphs[i]) : font.Advance(static_cast<unsigned char>(chars[i]));
  }
  bool IsBreak(const Font& font, std::size_t i) const {
    return byIndex ? glyphs[i] == font.GlyphOf(' ') : chars[i] == ' ';
  }
};

// Advances given in logical units, as the platform converts them: each sum of the spacing
// so far, turned by the font's escapement, goes through the transform and is rounded, and
// an advance is the difference of two such points. Rounding thus never accumulates along
// a run, and its phase follows the transform's translation.
std::vector<int> LogicalAdvances(const DcState& s, const RealizedFont& f, const INT* dx, std::size_t count) {
  const Matrix m = DeviceMatrix(s);
  const double ce = std::cos(f.logicalAngle), se = std::sin(f.logicalAngle);
  const double ux = std::cos(f.angle), uy = -std::sin(f.angle);
  // GM_COMPATIBLE runs left to right on the device whatever the axes' directions.
  const bool compatible = s.graphicsMode != GM_ADVANCED;
  const double flipX = compatible && m.m11 < 0 ? -1 : 1, flipY = compatible && m.m22 < 0 ? -1 : 1;
  const PointF origin = RoundToPixel(m.Apply(0, 0));
  std::vector<int> adv(count);
  double total = 0;
  double placed = 0;  // along the run, device pixels
  for (std::size_t i = 0; i < count; ++i) {
    total += static_cast<double>(dx[i]) + s.charExtra;
    const PointF p = RoundToPixel(m.Apply(ce * total, -se * total));
    const double along = (p.x - origin.x) * flipX * ux + (p.y - origin.y) * flipY * uy;
    const double next = std::clamp(std::round(along), -double{1 << 28}, double{1 << 28});
    adv[i] = static_cast<int>(std::clamp(next - placed, -double{1 << 20}, double{1 << 20}));
    placed += adv[i];
  }
  return adv;
}

// Advances for each character in device pixels, with extra spacing and justification.
std::vector<int> DeviceAdvances(const DcState& s, const RealizedFont& f, const Run& run, const INT* dx) {
  const std::size_t count = run.Size();
  if (dx) return LogicalAdvances(s, f, dx, count);
  std::vector<int> adv(count);
  const int extra = static_cast<int>(std::lround(s.charExtra * f.scaleX));
  for (std::size_t i = 0; i < count; ++i) adv[i] = run.Advance(*f.font, i) + extra;
  if (s.breakCount > 0 && s.breakExtra != 0) {
    // The justification extra is shared among the break characters, remainder first.
    const int total = static_cast<int>(std::lround(s.breakExtra * f.scaleX));
    int given = 0, seen = 0;
    for (std::size_t i = 0; i < count; ++i)
      if (run.IsBreak(*f.font, i) && seen < s.breakCount) {
        ++seen;
        const int share = total * seen / s.breakCount - given;
        adv[i] += share;
        given += share;
      }
  }
  return adv;
}

void Composite(Target& t, const GlyphMask& mask, int left, int top, std::uint32_t color, const RECT* clipRect) {
  const Ink ink = SolidInk(color, R2_COPYPEN);
  Region clipped;
  const Region* clip = t.clip;
  if (clipRect) {
    Region::Combine(*t.clip, Region(*clipRect), RGN_AND, clipped);
    clip = &clipped;
  }
  SpanPainter painter(*t.surface, *clip, ink);
  for (int y = 0; y < mask.height; ++y) {
    const std::uint8_t* row = mask.coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width);
    int x = 0;
    while (x < mask.width) {
      while (x < mask.width && row[x] < 128) ++x;
      const int start = x;
      while (x < mask.width && row[x] >= 128) ++x;
      if (x > start) painter.Span(top + y, left + start, left + x);
    }
  }
}

// The run's characters or glyphs measured by `width`, in screen pixels, as RecordedSpacing
// describes.
template <typename Width>
std::vector<INT> Recorded(HDC dc, const Xform& page, std::size_t count, Width width) {
  auto d = LookupDC(dc);
  if (!d || count == 0) return {};
  const LOGFONTA& lf = d->state.font->log;
  // Sized as Realize sizes a font, through the screen's mapping.
  const double limit = kMaxFontPixels;
  FontRequest q = RequestOf(lf);
  q.height = static_cast<int>(std::clamp(std::trunc(lf.lfHeight * std::fabs(page.m22)), -limit, limit));
  if (lf.lfHeight != 0 && q.height == 0) q.height = lf.lfHeight < 0 ? -1 : 1;
  q.width = static_cast<int>(std::clamp(std::trunc(std::fabs(lf.lfWidth * page.m11)), 0.0, limit));
  const std::shared_ptr<const Font> font = RealizeFont(q);
  // Back to logical units by the inverse of the single-precision mapping, itself stored in
  // single precision, as the platform inverts its transforms.
  const double determinant = page.m11 * page.m22 - page.m12 * page.m21;
  const double toLogical = determinant != 0 ? static_cast<double>(static_cast<float>(page.m22 / determinant)) : 1;
  std::vector<INT> dx(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double logical = width(*font, i) * toLogical;
    dx[i] = static_cast<INT>(std::min(std::fabs(std::floor(logical + 0.5)), double{1 << 30}));
  }
  return dx;
}

}  // namespace

std::vector<INT> RecordedSpacing(HDC dc, const Xform& page, std::string_view text) {
  return Recorded(dc, page, text.size(), [&](const Font& font, std::size_t i) {
    return font.MeasuredAdvance(static_cast<unsigned char>(text[i]));
  });
}

std::vector<INT> RecordedSpacing(HDC dc, const Xform& page, std::span<const WCHAR> glyphs) {
  return Recorded(dc, page, glyphs.size(),
                  [&](const Font& font, std::size_t i) { return font.MeasuredGlyphAdvance(glyphs[i]); });
}

}  // namespace gdi

using namespace gdi;

namespace {

// The text calls' shared body: alignment, current position, opaque box, background,
// clipping and the glyphs, for characters and glyph indices alike.
BOOL DrawRun(Target& t, int x, int y, UINT options, const RECT* rect, const Run& run, const INT* dx) {
  DcState& s = t.dc->state;
  const UINT count = static_cast<UINT>(run.Size());
  const RealizedFont f = Realize(s);
  const FontMetrics& metrics = f.font->Metrics();
  const bool updateCp = (s.textAlign & TA_UPDATECP) != 0;
  const POINT ref = updateCp ? s.current : POINT{x, y};
  const PointF origin = ToDevice(s, ref);
  // With ETO_PDY the spacing comes in (x, y) pairs; runs only advance along x here.
  std::vector<INT> xOnly;
  if (dx && (options & ETO_PDY)) {
    for (UINT i = 0; i < count; ++i) xOnly.push_back(dx[2 * i]);
    dx = xOnly.data();
  }
  const std::vector<int> adv = DeviceAdvances(s, f, run, dx);
  long long width = 0;
  for (int a : adv) width += a;
  const double ux = std::cos(f.angle), uy = -std::sin(f.angle);  // along the run
  const double vx = std::sin(f.angle), vy = std::cos(f.angle);   // down, across it
  double along = 0, across = 0;
  switch (s.textAlign & TA_CENTER) {
    case TA_RIGHT: along = -static_cast<double>(width); break;
    case TA_CENTER: along = -static_cast<double>(width) / 2; break;
    default: break;
  }
  switch (s.textAlign & TA_BASELINE) {
    case TA_BOTTOM: across = -metrics.descent; break;
    case TA_BASELINE: break;
    default: across = metrics.ascent; break;
  }
  const PointF start{origin.x + ux * along + vx * across, origin.y + uy * along + vy * across};
  if (updateCp) {
    const int sign = (s.textAlign & TA_CENTER) == TA_RIGHT ? -1 : (s.textAlign & TA_CENTER) == TA_CENTER ? 0 : 1;
    Matrix inverse;
    if (sign && DeviceMatrix(s).Invert(inverse)) {
      const PointF moved = inverse.Apply(origin.x + ux * width * sign, origin.y + uy * width * sign);
      s.current = {RoundCoord(moved.x), RoundCoord(moved.y)};
    }
  }
  if (!t.ok) return TRUE;
  std::optional<RECT> deviceRect;
  if (rect) {
    const Matrix m = DeviceMatrix(s);
    const PointF a = m.Apply(rect->left, rect->top), b = m.Apply(rect->right, rect->bottom);
    deviceRect = NormalizeRect({RoundCoord(a.x), RoundCoord(a.y), RoundCoord(b.x), RoundCoord(b.y)});
  }
  const std::uint32_t back = ResolveColor(s, s.bkColor);
  if (deviceRect && (options & ETO_OPAQUE)) {
    const Ink ink = SolidInk(back, R2_COPYPEN);  // the painter keeps a reference
    SpanPainter painter(*t.surface, *t.clip, ink);
    RECT r;
    if (IntersectRects(*deviceRect, painter.ClipBox(), r))
      for (int row = r.top; row < r.bottom; ++row) painter.Span(row, r.left, r.right);
  }
  const RECT* clipRect = deviceRect && (options & ETO_CLIPPED) ? &*deviceRect : nullptr;
  if (count == 0) return TRUE;
  if (s.bkMode == OPAQUE) {
    // The text's cell, turned with the run.
    const double up = metrics.ascent, down = metrics.descent;
    const PolygonF cell{{start.x - vx * up, start.y - vy * up},
                        {start.x - vx * up + ux * width, start.y - vy * up + uy * width},
                        {start.x + vx * down + ux * width, start.y + vy * down + uy * width},
                        {start.x + vx * down, start.y + vy * down}};
    Region clipped;
    const Region* clip = t.clip;
    if (clipRect) {
      Region::Combine(*t.clip, Region(*clipRect), RGN_AND, clipped);
      clip = &clipped;
    }
    const Ink ink = SolidInk(back, R2_COPYPEN);
    SpanPainter painter(*t.surface, *clip, ink);
    const RECT& box = painter.ClipBox();
    ScanPolygons({cell}, WINDING, box.top, box.bottom, box.left, box.right,
                 [&](int row, int x0, int x1) { painter.Span(row, x0, x1); });
  }
  const int sx = RoundCoord(start.x), sy = RoundCoord(start.y);
  RECT visible = t.clip->Box();
  if (clipRect && !IntersectRects(visible, *clipRect, visible)) return TRUE;
  const RECT relative{visible.left - sx, visible.top - sy, visible.right - sx, visible.bottom - sy};
  GlyphMask mask;
  if (run.byIndex) f.font->RenderGlyphs(run.glyphs, adv.data(), 0, mask, &relative);
  else f.font->Render(run.chars, adv.data(), 0, mask, &relative);
  Composite(t, mask, sx - mask.originX, sy - mask.originY, ResolveColor(s, s.textColor), clipRect);
  return TRUE;
}

}  // namespace

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  Target t = Resolve(dc);
  if (!t.dc || (count && !text)) return FALSE;
  count = std::min(count, kMaxRun);
  return DrawRun(t, x, y, options, rect, Run{std::string_view(text ? text : "", count), {}, false}, dx);
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx) {
  Target t = Resolve(dc);
  if (!t.dc || (count && !text)) return FALSE;
  count = std::min(count, kMaxRun);
  if (options & ETO_GLYPH_INDEX) {
    const std::vector<std::uint16_t> glyphs(text, text + count);
    return DrawRun(t, x, y, options, rect, Run{{}, glyphs, true}, dx);
  }
  std::string chars(count, '\0');
  bool outside = false;  // characters the font's byte encoding lacks
  for (UINT i = 0; i < count; ++i) {
    chars[i] = AnsiOf(text[i]);
    outside |= chars[i] == '?' && text[i] != u'?';
  }
  if (outside) {
    // Drawn through the face's Unicode map, glyph by glyph, where the font has one.
    const RealizedFont f = Realize(t.dc->state);
    if (f.font->Metrics().charSet == fonts::ANSI_CHARSET) {
      std::vector<std::uint16_t> glyphs(count);
      for (UINT i = 0; i < count; ++i)
        glyphs[i] = chars[i] == '?' && text[i] != u'?' ? f.font->GlyphOfUnicode(text[i])
                                                       : f.font->GlyphOf(static_cast<unsigned char>(chars[i]));
      return DrawRun(t, x, y, options, rect, Run{{}, glyphs, true}, dx);
    }
  }
  return DrawRun(t, x, y, options, rect, Run{chars, {}, false}, dx);
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  if (count < 0) return FALSE;
  return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

namespace {

// The run's width and the font's cell height, in logical units.
SIZE RunExtent(const DcState& s, const Run& run) {
  const RealizedFont f = Realize(s);
  long long width = 0;
  for (int a : DeviceAdvances(s, f, run, nullptr)) width += a;
  return {static_cast<LONG>(std::lround(width / f.scaleX)),
          static_cast<LONG>(std::lround(f.font->Metrics().height / f.scaleY))};
}

}  // namespace

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size) {
  auto d = LookupDC(dc);
  if (!d || !size || count < 0 || (count && !text)) return FALSE;
  *size = RunExtent(d->state, Run{std::string_view(text ? text : "", std::min<UINT>(count, kMaxRun)), {}, false});
  return TRUE;
}

BOOL GetTextExtentPointI(HDC dc, const WORD* glyphs, int count, LPSIZE size) {
  auto d = LookupDC(dc);
  if (!d || !size || count < 0 || (count && !glyphs)) return FALSE;
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), kMaxRun);
  *size = RunExtent(d->state, Run{{}, {glyphs, n}, true});
  return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm) {
  auto d = LookupDC(dc);
  if (!d || !tm) return FALSE;
  const RealizedFont f = Realize(d->state);
  const FontMetrics& m = f.font->Metrics();
  auto ly = [&](int v) { return static_cast<LONG>(std::lround(v / f.scaleY)); };
  auto lx = [&](int v) { return static_cast<LONG>(std::lround(v / f.scaleX)); };
  *tm = TEXTMETRICA{};
  tm->tmHeight = ly(m.height);
  tm->tmAscent = ly(m.ascent);
  tm->tmDescent = ly(m.descent);
  tm->tmInternalLeading = ly(m.internalLeading);
  tm->tmExternalLeading = ly(m.externalLeading);
  tm->tmAveCharWidth = lx(m.aveCharWidth);
  tm->tmMaxCharWidth = lx(m.maxCharWidth);
  tm->tmWeight = m.weight;
  tm->tmItalic = m.italic;
  tm->tmUnderlined = m.underline;
  tm->tmStruckOut = m.strikeOut;
  const LOGFONTA& lf = d->state.font->log;
  const bool fixed = (lf.lfPitchAndFamily & 3) == FIXED_PITCH;
  // The pitch bit is set for variable pitch, as on the platform.
  tm->tmPitchAndFamily =
      static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | (fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE);
  tm->tmCharSet = lf.lfCharSet;
  return TRUE;
}

int GetTextFaceA(HDC dc, int count, LPSTR face) {
  auto d = LookupDC(dc);
  if (!d) return 0;
  const RealizedFont f = Realize(d->state);
  const std::string& name = f.font->Metrics().faceName;
  if (!face) return static_cast<int>(name.size()) + 1;
  if (count <= 0) return 0;
  const std::size_t n = std::min<std::size_t>(name.size(), static_cast<std::size_t>(count - 1));
  std::memcpy(face, name.data(), n);
  face[n] = '\0';
  return static_cast<int>(n);
}

BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, LPINT widths) {
  auto d = LookupDC(dc);
  if (!d || !widths || first > last || last > 0xFF) return FALSE;
  const RealizedFont f = Realize(d->state);
  for (UINT c = first; c <= last; ++c)
    widths[c - first] = static_cast<int>(std::lround(f.font->Advance(static_cast<unsigned char>(c)) / f.scaleX));
  return TRUE;
}

BOOL GetCharWidthI(HDC dc, UINT first, UINT count, const WORD* glyphs, LPINT widths) {
  auto d = LookupDC(dc);
  if (!d || !widths || (!glyphs && (first > 0xFFFF || count > 0x10000 - first))) return FALSE;
  const RealizedFont f = Realize(d->state);
  for (UINT i = 0; i < count; ++i) {
    const auto glyph = static_cast<std::uint16_t>(glyphs ? glyphs[i] : first + i);
    widths[i] = static_cast<int>(std::lround(f.font->GlyphAdvance(glyph) / f.scaleX));
  }
  return TRUE;
}
