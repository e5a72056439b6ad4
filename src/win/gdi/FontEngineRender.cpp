// Laying out and rasterizing a run of characters or glyph indices into a coverage mask.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "win/gdi/FontEngineImpl.h"

namespace gdi {
namespace {

// Pen distances beyond this cannot reach any device; clamping keeps the arithmetic exact.
constexpr std::int64_t kMaxDistance = std::int64_t{1} << 30;

// A half-open rectangle that starts inside out, left and top at the largest value, right and
// bottom at the smallest, so the first Add sets all four edges. The order of the members matters,
// as top and bottom copy the one declared before them.
struct Box {
  std::int64_t left = std::numeric_limits<std::int64_t>::max(), top = left;
  std::int64_t right = std::numeric_limits<std::int64_t>::min(), bottom = right;
  bool Empty() const { return left >= right || top >= bottom; }
  void Add(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
    left = std::min(left, l);
    top = std::min(top, t);
    right = std::max(right, r);
    bottom = std::max(bottom, b);
  }
  // Boxes that do not meet end with left >= right or top >= bottom, which Empty reports; a box
  // nothing was added to stays empty as well.
  void Intersect(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
    left = std::max(left, l);
    top = std::max(top, t);
    right = std::min(right, r);
    bottom = std::min(bottom, b);
  }
  // Empty is tested first because subtracting the edges of an unfilled box would overflow.
  std::int64_t Area() const { return Empty() ? 0 : (right - left) * (bottom - top); }
};

// Cuts the box down to the pixel cap, keeping the end where the run starts.
void CapArea(Box& box, double cosA, double sinA) {
  // Each pass halves the longer side or trims it to exactly what the cap allows, whichever keeps
  // more. A box of 100000 x 1000 goes to 50000, 25000, then 16777 columns (16777216 / 1000), and
  // the loop ends.
  while (box.Area() > kMaxMaskPixels) {
    std::int64_t w = box.right - box.left, h = box.bottom - box.top;
    // Halving the longer side keeps a long run's start a usable shape.
    if (w >= h) {
      std::int64_t keep = std::max(w / 2, kMaxMaskPixels / h);
      if (cosA >= 0) box.right = box.left + keep;
      else box.left = box.right - keep;
    } else {
      std::int64_t keep = std::max(h / 2, kMaxMaskPixels / w);
      // With sinA > 0 the run climbs, so its start is at the bottom edge and the top is given up.
      if (sinA > 0) box.top = box.bottom - keep;
      else box.bottom = box.top + keep;
    }
  }
}

// A horizontal band of the upright run (from..to along it, rows top..top+thickness)
// turned by the escapement.
struct Band {
  double from, to, top, bottom;
};

// The mask's coverage must be sized before drawing. Blit and Fill do not touch the budget:
// RenderRun charges it before it calls them.
struct Canvas {
  GlyphMask& mask;
  std::int64_t budget = kMaxRenderWork;

  // Ors a 1-bit bitmap whose top-left lands on mask pixel (x, y).
  void Blit(const std::uint8_t* bits, int pitch, int width, int rows, std::int64_t x, std::int64_t y) {
    // Only the overlap with the mask is walked: a bitmap 10 wide at x = -3 on a mask 5 wide fills
    // columns 0..4 from its bits 3..7.
    std::int64_t x0 = std::max<std::int64_t>(0, x), x1 = std::min<std::int64_t>(mask.width, x + width);
    std::int64_t y0 = std::max<std::int64_t>(0, y), y1 = std::min<std::int64_t>(mask.height, y + rows);
    for (std::int64_t my = y0; my < y1; ++my) {
      const std::uint8_t* src = bits + (my - y) * pitch;
      std::uint8_t* dst = mask.coverage.data() + my * mask.width;
      for (std::int64_t mx = x0; mx < x1; ++mx) {
        std::int64_t sx = mx - x;
        // The high bit is the leftmost pixel: sx = 10 reads byte 1 with mask 0x20. Clear bits
        // write nothing, so overlapping glyphs do not erase each other.
        if (src[sx >> 3] & (0x80 >> (sx & 7))) dst[mx] = 255;
      }
    }
  }

  // Fills the pixels whose centres lie in the band, by testing them in the run's frame.
  void Fill(const Band& band, double cosA, double sinA, const Box& bounds) {
    // The bounds are relative to the start point and are not clipped here, so the caller must have
    // cut them to the mask.
    for (std::int64_t py = bounds.top; py < bounds.bottom; ++py) {
      std::uint8_t* dst = mask.coverage.data() + (py + mask.originY) * mask.width;
      double y = py + 0.5;
      for (std::int64_t px = bounds.left; px < bounds.right; ++px) {
        double x = px + 0.5;
        // The inverse of the turn made in corners. At 90 degrees the pixel centre (2.5, -0.5)
        // gives along 0.5 and across 2.5, the first pixel of a band 2 rows below the baseline.
        double along = x * cosA - y * sinA, across = x * sinA + y * cosA;
        if (along >= band.from && along < band.to && across >= band.top && across < band.bottom) {
          dst[px + mask.originX] = 255;
        }
      }
    }
  }
};

}  // namespace

void Font::Render(std::string_view text, const int* dx, int extra, GlyphMask& out, const RECT* clip) const {
  RenderRun(Run{text, {}, false}, dx, extra, out, clip);
}

void Font::RenderGlyphs(std::span<const std::uint16_t> glyphs, const int* dx, int extra, GlyphMask& out,
                        const RECT* clip) const {
  RenderRun(Run{{}, glyphs, true}, dx, extra, out, clip);
}

// Works in two passes over the run: the first finds the box of all glyphs and lines, which is
// clipped, capped and allocated, the second draws into it. Both place glyphs from the same
// distances, so they agree on positions.
void Font::RenderRun(const Run& run, const int* dx, int extra, GlyphMask& out, const RECT* clip) const {
  // The early returns below leave this empty mask, whatever the caller passed in.
  out = GlyphMask{};
  const std::size_t count = run.Size();
  if (count == 0) return;
  std::lock_guard lock(EngineMutex());
  Impl& im = *impl_;
  const double cosA = im.cosA, sinA = im.sinA;

  // Entry i is the pen before item i, and the last entry is the end of the run.
  std::vector<std::int64_t> distance(count + 1, 0);
  for (std::size_t i = 0; i < count; ++i) {
    // With dx given, extra is ignored. The sum is 64-bit so that a large advance and extra cannot
    // overflow.
    std::int64_t step = dx ? dx[i] : run.At(im, i).advance + std::int64_t{extra};
    distance[i + 1] = std::clamp(distance[i] + step, -kMaxDistance, kMaxDistance);
  }
  // Rounding the total distance, not each step, keeps errors from piling up: ten advances of 10 at
  // 45 degrees end at 71, where ten rounded steps of 7 would give 70.
  auto penX = [&](std::int64_t d) { return std::llround(static_cast<double>(d) * cosA); };
  auto penY = [&](std::int64_t d) { return std::llround(-static_cast<double>(d) * sinA); };

  Box bounds;
  for (std::size_t i = 0; i < count; ++i) {
    const Glyph& g = run.At(im, i);
    if (g.width <= 0 || g.rows <= 0) continue;
    std::int64_t x = penX(distance[i]) + g.left, y = penY(distance[i]) - g.top;
    bounds.Add(x, y, x + g.width, y + g.rows);
  }
  std::vector<Band> bands;
  // Negative steps can end the run left of its start: a total of -40 gives lines from -40 to 0.
  const std::int64_t runStart = std::min<std::int64_t>(0, distance.back()),
                     runEnd = std::max<std::int64_t>(0, distance.back());
  if (runEnd > runStart) {
    // Rows below the baseline from `top`, mirrored with the glyphs.
    auto band = [&](double top, double thickness) {
      // An underline with position -2 and thickness 1 has top 2, rows 2..3; mirrored it becomes
      // -3..-2, above the baseline.
      if (request_.mirrored) top = -top - thickness;
      bands.push_back({double(runStart), double(runEnd), top, top + thickness});
    };
    if (request_.underline) band(-metrics_.underlinePosition, metrics_.underlineThickness);
    if (request_.strikeOut) band(-metrics_.strikeoutPosition, metrics_.strikeoutThickness);
  }
  auto corners = [&](const Band& b, Box& box) {
    for (double along : {b.from, b.to}) {
      for (double across : {b.top, b.bottom}) {
        double x = along * cosA + across * sinA, y = -along * sinA + across * cosA;
        // Rounded outwards, so the box holds the whole turned band.
        box.Add(static_cast<std::int64_t>(std::floor(x)), static_cast<std::int64_t>(std::floor(y)),
                static_cast<std::int64_t>(std::ceil(x)), static_cast<std::int64_t>(std::ceil(y)));
      }
    }
  };
  for (const Band& b : bands) corners(b, bounds);
  if (clip) bounds.Intersect(clip->left, clip->top, clip->right, clip->bottom);
  if (bounds.Empty()) return;
  // Capping after the clip lets a small clip far along a long run keep its part.
  CapArea(bounds, cosA, sinA);

  out.width = static_cast<int>(bounds.right - bounds.left);
  out.height = static_cast<int>(bounds.bottom - bounds.top);
  // The origin may lie outside the mask: a clip starting at 100 can give originX -100.
  out.originX = static_cast<int>(-bounds.left);
  out.originY = static_cast<int>(-bounds.top);
  out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);

  Canvas canvas{out};
  for (std::size_t i = 0; i < count; ++i) {
    const Glyph& g = run.At(im, i);
    if (g.width <= 0 || g.rows <= 0) continue;
    std::int64_t x = penX(distance[i]) + g.left, y = penY(distance[i]) - g.top;
    Box box;
    box.Add(x, y, x + g.width, y + g.rows);
    box.Intersect(bounds.left, bounds.top, bounds.right, bounds.bottom);
    if (box.Empty()) continue;
    // A kept bitmap costs just its visible part, but one rasterized anew costs its full box, even
    // if only a corner shows.
    std::int64_t cost = g.bits.empty() ? std::int64_t{g.width} * g.rows : box.Area();
    // Ends the glyphs here; the lines below may still use what is left.
    if (cost > canvas.budget) break;
    canvas.budget -= cost;
    if (!g.bits.empty()) {
      canvas.Blit(g.bits.data(), g.pitch, g.width, g.rows, x + out.originX, y + out.originY);
      continue;
    }
    // A big glyph is rasterized again straight from its outline.
    FT_GlyphSlot slot = im.face->Face()->glyph;
    if (!im.LoadOutline(run.FaceIndex(im, i)) || FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) continue;
    const FT_Bitmap& bm = slot->bitmap;
    // Blit expects rows stored top first, which a negative pitch would not give.
    if (bm.pitch < 0 || !bm.buffer) continue;
    canvas.Blit(bm.buffer, bm.pitch, static_cast<int>(bm.width), static_cast<int>(bm.rows),
                penX(distance[i]) + slot->bitmap_left + out.originX,
                penY(distance[i]) - slot->bitmap_top + out.originY);
  }
  for (const Band& b : bands) {
    Box box;
    corners(b, box);
    box.Intersect(bounds.left, bounds.top, bounds.right, bounds.bottom);
    // Fill tests every pixel of the enclosing box, so a thin line at 45 degrees and 1000 long
    // costs about half a million. One that does not fit is skipped whole.
    if (box.Empty() || box.Area() > canvas.budget) continue;
    canvas.budget -= box.Area();
    canvas.Fill(b, cosA, sinA, box);
  }
}

}  // namespace gdi
