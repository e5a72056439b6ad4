// Decoding of metafile records' DIBs and the memory DCs that serve them as sources.
#include "win/gdi/MetafileBlit.h"

namespace gdi {

namespace {
// DIB_PAL_COLORS indexes the DC's palette, which a recorded DIB cannot reach here.
const COLORREF kNoPalette[1] = {0};
}  // namespace

std::shared_ptr<const Dib> DecodeMetafileDib(std::span<const BYTE> info, std::span<const BYTE> bits, UINT usage) {
  if (info.empty()) return nullptr;
  auto dib = std::make_shared<Dib>();
  if (DecodeDib(info, bits, usage, kNoPalette, *dib) != DibStatus::Ok) return nullptr;
  return dib;
}

std::shared_ptr<const Dib> DecodeMetafilePackedDib(std::span<const BYTE> packed, UINT usage, bool* bottomUp) {
  if (packed.size() < 4) return nullptr;
  auto dib = std::make_shared<Dib>();
  if (DecodePackedDib(packed, usage, kNoPalette, *dib) != DibStatus::Ok) return nullptr;
  // The flag is written only when decoding succeeded, so a caller must not read it after a
  // nullptr. A second parse that fails reports false.
  if (bottomUp) {
    DibInfo info;
    std::size_t head = std::min(packed.size(), kMaxDibInfoBytes);
    *bottomUp = ParseDibInfo(packed.data(), head, usage, kNoPalette, info, true) == DibStatus::Ok && !info.topDown;
  }
  return dib;
}

std::uint64_t DecodedDibBytes(std::span<const BYTE> info, UINT usage) {
  DibInfo parsed;
  std::size_t head = std::min(info.size(), kMaxDibInfoBytes);
  if (head < 4) return 0;
  DibStatus status = ParseDibInfo(info.data(), head, usage, kNoPalette, parsed, true);
  // Half the 64-bit range exceeds a practical limit, yet adding a smaller running total to it
  // cannot wrap round.
  if (status == DibStatus::TooLarge) return UINT64_MAX / 2;
  if (status != DibStatus::Ok) return 0;
  // Widened before multiplying: 40000 x 40000 x 4 is 6,400,000,000, which would overflow 32 bits.
  return std::uint64_t{static_cast<std::uint32_t>(parsed.width)} * static_cast<std::uint32_t>(parsed.height) * 4;
}

MetafileSourceDc::MetafileSourceDc(HDC dc, std::shared_ptr<const Dib> dib) {
  // With no DIB the handles stay null, so Get() gives nullptr and the destructor has nothing to
  // release.
  if (!dib) return;
  bitmap_ = CreateBitmapFromDib(std::move(dib));
  if (bitmap_) memory_ = CreateCompatibleDC(dc);
  if (memory_) {
    old_ = SelectObject(memory_, bitmap_);
    // Get() hands out the DC only after this succeeds; otherwise a blit would read the DC's
    // initial bitmap.
    selected_ = old_ != nullptr && old_ != HGDI_ERROR;
  }
}

MetafileSourceDc::~MetafileSourceDc() {
  if (memory_) {
    // The earlier bitmap goes back first, as GDI requires before a selected bitmap is deleted.
    if (selected_) SelectObject(memory_, old_);
    DeleteDC(memory_);
  }
  if (bitmap_) DeleteObject(bitmap_);
}

}  // namespace gdi
