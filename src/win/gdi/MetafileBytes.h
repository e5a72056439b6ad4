// Little-endian field access into a metafile record whose bounds were checked at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "win/WinDef.h"

namespace gdi {

// A view of one record. Every accessor is bounds-checked with 64-bit arithmetic and
// reads 0 past the end, so a handler that trusts the load's checks still never reads
// memory it does not own.
class MetafileBytes {
 public:
  MetafileBytes() = default;
  explicit MetafileBytes(std::span<const BYTE> bytes) : bytes_(bytes) {}

  std::size_t Size() const { return bytes_.size(); }
  const BYTE* Data() const { return bytes_.data(); }
  bool Has(std::uint64_t offset, std::uint64_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  // offset + count * unit fits, without overflow.
  bool HasArray(std::uint64_t offset, std::uint64_t count, std::uint64_t unit) const {
    if (offset > bytes_.size()) return false;
    return unit == 0 || count <= (bytes_.size() - offset) / unit;
  }

  BYTE U8(std::uint64_t offset) const { return Has(offset, 1) ? bytes_[offset] : 0; }
  WORD U16(std::uint64_t offset) const {
    if (!Has(offset, 2)) return 0;
    return static_cast<WORD>(bytes_[offset] | (bytes_[offset + 1] << 8));
  }
  SHORT I16(std::uint64_t offset) const { return static_cast<SHORT>(U16(offset)); }
  DWORD U32(std::uint64_t offset) const {
    if (!Has(offset, 4)) return 0;
    return static_cast<DWORD>(U16(offset)) | (static_cast<DWORD>(U16(offset + 2)) << 16);
  }
  LONG I32(std::uint64_t offset) const { return static_cast<LONG>(U32(offset)); }
  float F32(std::uint64_t offset) const {
    DWORD bits = U32(offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  POINT Point(std::uint64_t offset) const { return {I32(offset), I32(offset + 4)}; }
  POINT Point16(std::uint64_t offset) const { return {I16(offset), I16(offset + 2)}; }
  RECT Rect(std::uint64_t offset) const { return {I32(offset), I32(offset + 4), I32(offset + 8), I32(offset + 12)}; }
  // A sub-range, empty when it does not fit.
  std::span<const BYTE> Span(std::uint64_t offset, std::uint64_t count) const {
    if (!Has(offset, count)) return {};
    return bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
  }

 private:
  std::span<const BYTE> bytes_;
};

}  // namespace gdi

namespace gdi {

// a * b / c rounded half away from zero, as the platform's MulDiv; -1 when c is 0 or
// the result does not fit.
inline int MetafileMulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (c == 0) return -1;
  __int128 n = static_cast<__int128>(a) * b;
  bool negative = (n < 0) != (c < 0);
  unsigned __int128 un = n < 0 ? static_cast<unsigned __int128>(-n) : static_cast<unsigned __int128>(n);
  unsigned __int128 uc = c < 0 ? static_cast<unsigned __int128>(-c) : static_cast<unsigned __int128>(c);
  unsigned __int128 q = (un + uc / 2) / uc;
  if (q > 0x7FFFFFFFu) return -1;
  return negative ? -static_cast<int>(q) : static_cast<int>(q);
}

}  // namespace gdi
