// The per-pixel rule that holds a drawing to its Windows reference, and text-run boxes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <vector>

#include "win/gdi/Dib.h"
#include "win/gdi/EmfFormat.h"
#include "win/gdi/MetafileState.h"
#include "win/gdi/WmfFormat.h"

namespace conformance {

// Colours closer than this in every channel are the same colour: room for a colour
// conversion's rounding, not for a different colour.
constexpr int kChannelTolerance = 16;
// A drawing matches when at most this share of its inked pixels fail.
constexpr double kFailingShare = 0.05;

inline bool SameColour(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > kChannelTolerance)
      return false;
  return true;
}

struct PixelVerdict {
  std::size_t inked = 0;   // differ from the background in either picture
  std::size_t failed = 0;  // inked, and one picture's colour is not found near it in the other
  double Share() const { return inked ? static_cast<double>(failed) / static_cast<double>(inked) : 0; }
  bool Matches() const { return Share() <= kFailingShare; }
};

namespace detail {
// Whether `picture` has `colour` at (x, y) or at one of its eight neighbours.
inline bool Near(const gdi::Dib& picture, int x, int y, std::uint32_t colour) {
  for (int yy = std::max(0, y - 1); yy <= std::min(picture.Height() - 1, y + 1); ++yy) {
    const std::uint32_t* row = picture.Row(yy);
    for (int xx = std::max(0, x - 1); xx <= std::min(picture.Width() - 1, x + 1); ++xx)
      if (SameColour(row[xx], colour)) return true;
  }
  return false;
}
}  // namespace detail

// Both ways: a pixel fails when our colour is nowhere near it in the reference, or the
// reference's colour nowhere near it in ours, so that neither a stray nor a missing
// line hides behind the background around it. Pictures of different sizes fail whole.
inline PixelVerdict ComparePixels(const gdi::Dib& ours, const gdi::Dib& reference, std::uint32_t background) {
  PixelVerdict v;
  if (ours.Width() != reference.Width() || ours.Height() != reference.Height()) {
    v.inked = v.failed = std::max<std::size_t>({ours.PixelCount(), reference.PixelCount(), 1});
    return v;
  }
  for (int y = 0; y < ours.Height(); ++y) {
    const std::uint32_t* a = ours.Row(y);
    const std::uint32_t* b = reference.Row(y);
    for (int x = 0; x < ours.Width(); ++x) {
      if (SameColour(a[x], background) && SameColour(b[x], background)) continue;
      ++v.inked;
      if (SameColour(a[x], b[x])) continue;
      v.failed += !detail::Near(reference, x, y, a[x]) || !detail::Near(ours, x, y, b[x]);
    }
  }
  return v;
}

// The box of the pixels a record changed, right and bottom exclusive; empty when none.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const Box&) const = default;
};

inline Box ChangedBox(const gdi::Dib& before, const gdi::Dib& after) {
  Box box{after.Width(), after.Height(), -1, -1};
  for (int y = 0; y < after.Height(); ++y) {
    const std::uint32_t* a = before.Row(y);
    const std::uint32_t* b = after.Row(y);
    if (std::equal(a, a + after.Width(), b)) continue;
    for (int x = 0; x < after.Width(); ++x) {
      if (((a[x] ^ b[x]) & 0xFFFFFF) == 0) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x + 1);
      box.top = std::min(box.top, y);
      box.bottom = y + 1;
    }
  }
  return box.right < 0 ? Box{} : box;
}

inline bool IsTextRecord(bool enhanced, DWORD type) {
  if (enhanced)
    return type == EMR_EXTTEXTOUTA || type == EMR_EXTTEXTOUTW || type == EMR_POLYTEXTOUTA || type == EMR_POLYTEXTOUTW ||
           type == EMR_SMALLTEXTOUT;
  return type == META_TEXTOUT || type == META_EXTTEXTOUT;
}

// Around each text record: left out for the geometry, or the box of what it changed.
class TextRuns : public gdi::RecordObserver {
 public:
  TextRuns(gdi::Dib& target, bool enhanced, bool keepText) : target_(target), enhanced_(enhanced), keep_(keepText) {}
  bool Before(DWORD type) override {
    if (!IsTextRecord(enhanced_, type)) return true;
    if (!keep_) return false;
    if (before_.Width() != target_.Width() || before_.Height() != target_.Height())
      before_ = gdi::Dib(target_.Width(), target_.Height(), gdi::Dib::Fill::Uninitialized);
    std::copy(target_.Bits(), target_.Bits() + target_.PixelCount(), before_.Bits());
    return true;
  }
  void After(DWORD type) override {
    if (keep_ && IsTextRecord(enhanced_, type)) boxes.push_back(ChangedBox(before_, target_));
  }
  std::vector<Box> boxes;

 private:
  gdi::Dib& target_;
  gdi::Dib before_;
  bool enhanced_, keep_;
};

// A text run is placed as Windows places it when each edge of its box lies within this
// many pixels of the reference's: a fifth of the reference box's height (fonts differ in
// their shapes and widths), and never less than two pixels.
inline bool RunPlaced(const Box& ours, const Box& ref) {
  if (ours.Empty() || ref.Empty()) return ours.Empty() == ref.Empty();
  const int slack = std::max(2, (ref.bottom - ref.top) / 5);
  return std::abs(ours.left - ref.left) <= slack && std::abs(ours.right - ref.right) <= slack &&
         std::abs(ours.top - ref.top) <= slack && std::abs(ours.bottom - ref.bottom) <= slack;
}

}  // namespace conformance
