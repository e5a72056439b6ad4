// The blit pixel by pixel: source adapters, raster and blend operations and destination writers, put together per call.
#include "win/gdi/Blit.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace gdi {

namespace {

// One destination pixel and the source pixel it takes.
struct BlitPixel {
  int x, y;           // destination
  int sx, sy;         // source
  std::uint32_t raw;  // the source pixel as stored
  std::uint32_t s;    // as the operation sees it (0x00RRGGBB)
  std::uint32_t d;    // the destination's (0x00RRGGBB)
};

struct AsIs {
  std::uint32_t operator()(std::uint32_t raw) const { return raw & 0xFFFFFF; }
};
// A monochrome source's 0 and 1 pixels take the destination DC's text and background colours.
struct MonoToColour {
  std::uint32_t fore, back;
  std::uint32_t operator()(std::uint32_t raw) const { return (raw & 0xFFFFFF) ? back : fore; }
};
// Into a monochrome destination the source DC's background colour becomes 1, all else 0.
struct ColourToMono {
  std::uint32_t key;
  std::uint32_t operator()(std::uint32_t raw) const { return (raw & 0xFFFFFF) == key ? 0xFFFFFF : 0; }
};

struct ToColour {
  std::uint32_t operator()(std::uint32_t r) const { return 0xFF000000 | r; }
};
// A monochrome destination keeps white where the result is light.
struct ToMono {
  std::uint32_t operator()(std::uint32_t r) const {
    const unsigned lum = ((r >> 16) & 0xFF) * 3 + ((r >> 8) & 0xFF) * 6 + (r & 0xFF);
    return lum >= 128 * 10 ? 0xFFFFFFFF : 0xFF000000;
  }
};

// The brush's pattern followed along each span, where a lookup at every pixel wrapped both
// coordinates into the tile. It reads the ink's own cells, which outlive the blit.
class PatternCursor {
 public:
  explicit PatternCursor(const Ink& ink)
      : solid_(ink.kind == Ink::Kind::Solid),
        colour_(ink.color),
        mono_(ink.monochrome),
        fore_(ink.fore),
        back_(ink.back),
        orgX_(ink.orgX),
        orgY_(ink.orgY) {
    if (solid_ || ink.kind == Ink::Kind::None || ink.width <= 0 || ink.height <= 0) return;
    width_ = ink.width;
    height_ = ink.height;
    cells_ = ink.tile ? ink.tile->Bits() : ink.small.data();
    leave_ = ink.skip.empty() ? nullptr : ink.skip.data();
  }
  // The span's first pixel.
  void Start(int x, int y) {
    if (width_ == 0) return;
    const std::size_t row =
        static_cast<std::size_t>(Wrap(static_cast<long long>(y) - orgY_, height_)) * static_cast<std::size_t>(width_);
    row_ = cells_ + row;
    leaveRow_ = leave_ ? leave_ + row : nullptr;
    column_ = Wrap(static_cast<long long>(x) - orgX_, width_);
  }
  // This pixel's colour, false where the pattern leaves it; then on to the next.
  bool Next(std::uint32_t& out) {
    if (solid_) {
      out = colour_;
      return true;
    }
    if (width_ == 0) return false;  // hollow: every pixel is left alone
    const int here = column_;
    if (++column_ == width_) column_ = 0;
    std::uint32_t c = row_[here];
    if (mono_) c = (c & 0xFFFFFF) ? back_ : fore_;
    out = c & 0xFFFFFF;
    return !(leaveRow_ && leaveRow_[here]);
  }

 private:
  static int Wrap(long long v, int n) {
    const long long m = v % n;
    return static_cast<int>(m < 0 ? m + n : m);
  }
  bool solid_;
  std::uint32_t colour_;
  bool mono_;
  std::uint32_t fore_, back_;
  int orgX_, orgY_;
  int width_ = 0, height_ = 0;
  const std::uint32_t* cells_ = nullptr;
  const std::uint8_t* leave_ = nullptr;
  const std::uint32_t* row_ = nullptr;
  const std::uint8_t* leaveRow_ = nullptr;
  int column_ = 0;
};

// A ternary raster operation, with or without the source and the brush's pattern.
template <bool kUsesSource, bool kUsesPattern>
struct RopOp {
  static constexpr bool kSource = kUsesSource;
  RopLogic rop;
  PatternCursor pattern;
  void Start(int x, int y) requires kUsesPattern { pattern.Start(x, y); }
  bool operator()(const BlitPixel& p, std::uint32_t& out) {
    std::uint32_t brush = 0;
    if constexpr (kUsesPattern)
      if (!pattern.Next(brush)) return false;  // the pattern leaves this pixel
    out = rop(brush, p.s, p.d);
    return true;
  }
};

// MaskBlt: the foreground operation where the mask's pixel is set, the background one elsewhere.
struct MaskedOp {
  static constexpr bool kSource = true;
  MaskedOp(std::uint8_t fore, std::uint8_t back, const Ink* pattern, const Dib* mask, int dx, int dy)
      : foreLogic(fore),
        backLogic(back),
        forePattern(RopUsesPattern(fore)),
        backPattern(RopUsesPattern(back)),
        pattern(pattern),
        mask(mask),
        dx(dx),
        dy(dy) {}
  RopLogic foreLogic, backLogic;
  bool forePattern, backPattern;
  const Ink* pattern;
  const Dib* mask;
  int dx, dy;  // mask pixel minus source pixel
  bool operator()(const BlitPixel& p, std::uint32_t& out) const {
    const int mx = p.sx + dx, my = p.sy + dy;
    const bool set = mx >= 0 && my >= 0 && mx < mask->Width() && my < mask->Height() && (mask->Row(my)[mx] & 0xFFFFFF);
    std::uint32_t brush = 0;
    if ((set ? forePattern : backPattern) && !pattern->At(p.x, p.y, brush)) return false;
    out = (set ? foreLogic : backLogic)(brush, p.s, p.d);
    return true;
  }
};

struct StraightAlphaOp {
  static constexpr bool kSource = true;
  bool hasAlpha;
  bool operator()(const BlitPixel& p, std::uint32_t& out) const {
    const unsigned a = hasAlpha ? p.raw >> 24 : 255;
    if (a == 0) return false;
    out = a == 255 ? p.s : BlendStraight(p.s, p.d, a);
    return true;
  }
};

struct PremultipliedOp {
  static constexpr bool kSource = true;
  unsigned constant;
  bool useAlpha;
  bool operator()(const BlitPixel& p, std::uint32_t& out) const {
    out = BlendPremultiplied(p.raw, p.d, constant, useAlpha);
    return true;
  }
};

struct TransparentOp {
  static constexpr bool kSource = true;
  std::uint32_t key;
  bool operator()(const BlitPixel& p, std::uint32_t& out) const {
    if (p.s == key) return false;
    out = p.s;
    return true;
  }
};

// The destination columns whose source pixel lies inside the source: one range, since
// the column map runs one way.
std::pair<int, int> ColumnsInSource(const BlitPlan& plan) {
  int left = plan.visible.right, right = plan.visible.left;
  const unsigned width = static_cast<unsigned>(plan.src->Width());
  for (int x = plan.visible.left; x < plan.visible.right; ++x)
    if (static_cast<unsigned>(plan.xmap[static_cast<std::size_t>(x - plan.visible.left)]) < width) {
      left = std::min(left, x);
      right = std::max(right, x + 1);
    }
  return {left, right};
}

// Whether an operation follows each span from its start (its pattern steps along it).
template <typename Op>
concept FollowsSpans = requires(Op op) {
  op.Start(0, 0);
};

template <typename Source, typename Op, typename Dest>
void BlitRows(const BlitPlan& plan, const Source& source, Op op, const Dest& dest) {
  const int srcHeight = plan.src ? plan.src->Height() : 0;
  const std::pair<int, int> columns =
      Op::kSource ? ColumnsInSource(plan) : std::pair<int, int>{plan.visible.left, plan.visible.right};
  const int left = columns.first, right = columns.second;
  ForEachClipSpan(plan.clip, plan.visible, [&](int y, int x0, int x1) {
    x0 = std::max(x0, left);
    x1 = std::min(x1, right);
    if constexpr (FollowsSpans<Op>) op.Start(x0, y);
    std::uint32_t* out = plan.dst.Row(y);
    BlitPixel p{0, y, 0, 0, 0, 0, 0};
    const std::uint32_t* in = nullptr;
    const int* map = nullptr;
    if constexpr (Op::kSource) {
      p.sy = plan.ymap[static_cast<std::size_t>(y - plan.visible.top)];
      if (p.sy < 0 || p.sy >= srcHeight) return;
      in = plan.src->Row(p.sy);
      map = plan.xmap.data() - plan.visible.left;
    }
    for (int x = x0; x < x1; ++x) {
      p.x = x;
      if constexpr (Op::kSource) {
        p.sx = map[x];
        p.raw = in[p.sx];
        p.s = source(p.raw);
      }
      p.d = out[x] & 0xFFFFFF;
      std::uint32_t r;
      if (op(p, r)) out[x] = dest(r & 0xFFFFFF);
    }
  });
}

// Runs `op` with the adapters that the source and destination kinds call for.
template <typename Op>
void BlitWith(const BlitPlan& plan, const BlitSource* source, bool destMono, const Op& op) {
  auto land = [&](const auto& adapter) {
    if (destMono) BlitRows(plan, adapter, op, ToMono{});
    else BlitRows(plan, adapter, op, ToColour{});
  };
  const bool monoSource = Op::kSource && source->monochrome;
  if (monoSource && !destMono) land(MonoToColour{source->fore, source->back});
  else if (Op::kSource && destMono && !monoSource) land(ColourToMono{source->monoKey});
  else land(AsIs{});
}

// What an operation that reads no pattern is given.
const Ink kNoPattern{};

}  // namespace

void BlitEachPixel(const BlitPlan& plan, const BlitSource* source, const BlitRequest& q, const Ink& pattern,
                   bool destMono) {
  const std::uint8_t rop = static_cast<std::uint8_t>(q.rop >> 16);
  switch (q.mode) {
    case BlendMode::StraightAlpha: return BlitWith(plan, source, destMono, StraightAlphaOp{source->dib->HasAlpha()});
    case BlendMode::Premultiplied:
      return BlitWith(plan, source, destMono, PremultipliedOp{q.constantAlpha, q.useSourceAlpha});
    case BlendMode::Transparent: return BlitWith(plan, source, destMono, TransparentOp{q.transparent});
    case BlendMode::Rop: break;
  }
  if (q.mask) {
    const std::uint8_t back = static_cast<std::uint8_t>(q.rop >> 24);
    return BlitWith(plan, source, destMono,
                    MaskedOp{rop, back, &pattern, q.mask, q.maskX - plan.srcLeft, q.maskY - plan.srcTop});
  }
  const bool usesSource = RopUsesSource(rop), usesPattern = RopUsesPattern(rop);
  if (usesSource && usesPattern)
    return BlitWith(plan, source, destMono, RopOp<true, true>{RopLogic(rop), PatternCursor(pattern)});
  if (usesSource) return BlitWith(plan, source, destMono, RopOp<true, false>{RopLogic(rop), PatternCursor(kNoPattern)});
  if (usesPattern) return BlitWith(plan, source, destMono, RopOp<false, true>{RopLogic(rop), PatternCursor(pattern)});
  BlitWith(plan, source, destMono, RopOp<false, false>{RopLogic(rop), PatternCursor(kNoPattern)});
}

}  // namespace gdi
