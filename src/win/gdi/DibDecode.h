// Checked decoding of device-independent bitmaps (any header version) into 32-bit Dibs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "win/WinDef.h"
#include "win/gdi/Dib.h"
#include "win/gdi/DibFormat.h"

namespace gdi {

// Why a DIB was refused. Truncated: the header, colour table or bits end before the
// data they announce. TooLarge: the picture would exceed PictureMemoryLimit().
enum class DibStatus { Ok, Invalid, Truncated, TooLarge };

// The most one picture (decoded pixels, recorded sizes, a metafile's records) may cost,
// in bytes: a quarter of physical memory, at least 64 MiB and at most 4 GiB. Every
// reader checks against it before it allocates anything large.
std::uint64_t PictureMemoryLimit();
// Replaces the limit for this process (fuzz targets and tests keep it small); 0 restores
// the default.
void SetPictureMemoryLimit(std::uint64_t bytes);
// What a load may still take: the limit less what pictures already held take (see
// HeldPictureMemory).
std::uint64_t PictureMemoryAvailable();
inline bool FitsPictureLimit(std::uint64_t bytes) { return bytes <= PictureMemoryAvailable(); }

// While one lives, `bytes` of the limit belong to a picture already held, one that the
// load running meanwhile may replace; so the two together, the viewer's peak, never
// exceed the limit.
class HeldPictureMemory {
 public:
  explicit HeldPictureMemory(std::uint64_t bytes);
  ~HeldPictureMemory();
  HeldPictureMemory(const HeldPictureMemory&) = delete;
  HeldPictureMemory& operator=(const HeldPictureMemory&) = delete;

 private:
  std::uint64_t bytes_;
};

// Header, masks and colour table never need more than this many bytes to be parsed
// (a V5 header, four masks, 256 RGBQUADs); a table that is recorded longer is skipped.
constexpr std::size_t kMaxDibInfoBytes = BITMAPV5HEADER_SIZE + 16 + 256 * 4;

// A DIB's header, bit masks and colour table, checked and resolved.
struct DibInfo {
  DWORD headerSize = 0;
  int width = 0;
  int height = 0;  // always >= 0; topDown says which way the rows run
  bool topDown = false;
  WORD bitCount = 0;
  DWORD compression = BI_RGB;  // BI_RGB, BI_RLE8, BI_RLE4 or BI_BITFIELDS (alpha bit fields folded in)
  DWORD sizeImage = 0;
  DWORD clrUsed = 0;
  bool coreHeader = false;  // OS/2 1.x: RGBTRIPLE colour table
  // Bit fields for 16 and 32 bits (the defaults 5-5-5 and 8-8-8 when BI_RGB).
  DWORD redMask = 0;
  DWORD greenMask = 0;
  DWORD blueMask = 0;
  DWORD alphaMask = 0;  // non-zero only where the header declares one for a 32-bit picture
  // Colours for 1 to 8 bits as 0x00RRGGBB, resolved through the palette for
  // DIB_PAL_COLORS; indices at or beyond colorCount read as black.
  std::uint32_t colorCount = 0;
  std::array<std::uint32_t, 256> colors{};
  std::size_t colorTableOffset = 0;  // header and masks
  // Where the bits begin in a packed DIB: header, masks and the whole recorded table.
  std::uint64_t infoBytes = 0;
  // Bytes of header, masks and colour entries actually read (the least a file must
  // hold before its bits).
  std::size_t parsedBytes = 0;
  bool colorCountImplied = false;  // no count recorded: the table is as long as the bit count allows
  // Bytes per row of uncompressed bits (DWORD aligned), and all rows together.
  std::uint64_t stride = 0;
  std::uint64_t UncompressedSize() const { return stride * static_cast<std::uint64_t>(height); }
  bool Compressed() const { return compression == BI_RLE8 || compression == BI_RLE4; }
};

// Parses the first `size` bytes of a header (any version), its masks and colour table.
// `palette` serves DIB_PAL_COLORS (index i takes palette[i % palette.size()]).
// Refuses what GDI does not draw: unknown header sizes, planes other than 1, bit counts
// other than 1, 2, 4, 8, 16, 24, 32, BI_JPEG/BI_PNG, OS/2 Huffman and RLE24, RLE with the
// wrong bit count or top-down, bit fields that overlap, are not contiguous or leave the
// pixel, a width or height of 0 or below (height only as INT_MIN), and pictures over the
// memory limit (TooLarge). With `shortTableEnds`, a colour table whose length is implied
// (not recorded) may stop where `size` ends, as a file's bit offset can cut it; the
// missing entries read as black.
DibStatus ParseDibInfo(const BYTE* data, std::size_t size, UINT usage, std::span<const COLORREF> palette, DibInfo& info,
                       bool shortTableEnds = false);

// The bits of a DIB read by position (offsets from their first byte). Read may throw;
// the decoder lets it pass and leaves nothing half-built behind.
class DibBitsSource {
 public:
  virtual ~DibBitsSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Fills `buffer` with `count` bytes from `offset`; callers keep offset + count <= Size().
  virtual void Read(std::uint64_t offset, void* buffer, std::size_t count) = 0;
  // All Size() bytes, where they are already in memory; the decoder then reads in place.
  virtual const BYTE* Contiguous() const { return nullptr; }
};

// Bits already in memory.
class DibMemorySource : public DibBitsSource {
 public:
  explicit DibMemorySource(std::span<const BYTE> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void Read(std::uint64_t offset, void* buffer, std::size_t count) override;
  const BYTE* Contiguous() const override { return bytes_.data(); }

 private:
  std::span<const BYTE> bytes_;
};

// Decodes the bits into `out` (info.width x info.height, top-down), reading the source
// in chunks of rows so a big picture never needs its file in memory. Uncompressed bits
// shorter than their rows are Truncated; RLE data may stop without an end-of-bitmap
// code, and pixels it leaves undefined take colour 0 of the table. A 32-bit picture
// with an alpha mask whose alpha is not all zero gets HasAlpha(); all others are opaque
// (alpha 0xFF written); a V3 to V5 header's alpha mask of 0xFF000000 counts for BI_RGB
// too. `out` is only assigned on success.
DibStatus DecodeDibBits(const DibInfo& info, DibBitsSource& source, Dib& out);

// A DIB in two parts, as metafile records hold them: header + masks + colour table,
// then the bits.
DibStatus DecodeDib(std::span<const BYTE> info, std::span<const BYTE> bits, UINT usage,
                    std::span<const COLORREF> palette, Dib& out);

// A packed DIB (the bits follow the colour table), as in CreateDIBPatternBrushPt.
DibStatus DecodePackedDib(std::span<const BYTE> packed, UINT usage, std::span<const COLORREF> palette, Dib& out);

}  // namespace gdi
