// The bitmap file reader: the file header's checks, then the DIB decoder over positioned reads.
#include "formats/Bmp.h"

#include <algorithm>
#include <vector>

#include "formats/FileReader.h"
#include "rtl/SysUtils.h"
#include "win/gdi/DibDecode.h"

namespace formats {

namespace {

const char* const kInvalid = "Bitmap image is not valid";

// The bits of the file, from its bit offset to its end.
class FileBits : public gdi::DibBitsSource {
 public:
  FileBits(const FileReader& file, std::uint64_t offset) : file_(file), offset_(offset) {}
  std::uint64_t Size() const override { return file_.Size() - offset_; }
  void Read(std::uint64_t offset, void* buffer, std::size_t count) override {
    file_.Read(offset_ + offset, buffer, count);
  }

 private:
  const FileReader& file_;
  std::uint64_t offset_;
};

// Where the bits begin. Writers get bfOffBits wrong in two ways that are easy to tell
// apart: old OS/2 writers store fewer colours than the bit count implies and point past
// them (the table then ends at bfOffBits), and others point into a recorded table
// (the bits then follow it). A recorded count over the bit count's must fit before the bits.
std::uint64_t BitsOffset(const BITMAPFILEHEADER& fileHeader, const std::vector<BYTE>& info, gdi::DibInfo& dib) {
  const std::uint64_t offset = fileHeader.bfOffBits;
  const std::uint64_t entryBytes = dib.coreHeader ? 3 : 4;
  const std::uint64_t tableStart = BITMAPFILEHEADER_SIZE + dib.colorTableOffset;
  if (dib.bitCount <= 8 && dib.clrUsed > (1u << dib.bitCount) && offset < tableStart + dib.clrUsed * entryBytes)
    throw rtl::EInvalidGraphic(kInvalid);
  const std::uint64_t parsedEnd = BITMAPFILEHEADER_SIZE + dib.parsedBytes;
  if (offset >= parsedEnd) return offset;
  if (!dib.colorCountImplied || offset <= tableStart) return parsedEnd;
  const std::size_t room = static_cast<std::size_t>(offset - BITMAPFILEHEADER_SIZE);
  if (gdi::ParseDibInfo(info.data(), room, DIB_RGB_COLORS, {}, dib, true) != gdi::DibStatus::Ok)
    throw rtl::EInvalidGraphic(kInvalid);
  return offset;
}

}  // namespace

// File layout: BITMAPFILEHEADER (14 bytes: "BM", bfSize, two reserved WORDs, bfOffBits),
// then the DIB header, masks and colour table, then at bfOffBits the bits.
gdi::Dib ReadBmp(int fd) {
  const FileReader file(fd);
  if (file.Size() == 0) return gdi::Dib();
  BYTE head[BITMAPFILEHEADER_SIZE];
  file.Read(0, head, sizeof head);
  const BITMAPFILEHEADER fileHeader = BITMAPFILEHEADER::Read(head);
  if (fileHeader.bfType != BFT_BITMAP) throw rtl::EInvalidGraphic(kInvalid);

  const std::uint64_t rest = file.Size() - BITMAPFILEHEADER_SIZE;
  std::vector<BYTE> info =
      file.Read(BITMAPFILEHEADER_SIZE, static_cast<std::size_t>(std::min<std::uint64_t>(rest, gdi::kMaxDibInfoBytes)));
  gdi::DibInfo dib;
  gdi::DibStatus status = gdi::ParseDibInfo(info.data(), info.size(), DIB_RGB_COLORS, {}, dib);
  if (status == gdi::DibStatus::Truncated && fileHeader.bfOffBits > BITMAPFILEHEADER_SIZE &&
      fileHeader.bfOffBits - BITMAPFILEHEADER_SIZE < info.size()) {
    // The file may end soon after an implied table that its bits cut short.
    const std::size_t room = fileHeader.bfOffBits - BITMAPFILEHEADER_SIZE;
    if (gdi::ParseDibInfo(info.data(), room, DIB_RGB_COLORS, {}, dib, true) == gdi::DibStatus::Ok &&
        dib.colorCountImplied)
      status = gdi::DibStatus::Ok;
  }
  CheckStatus(status, kInvalid, WhenTruncated::ReadError);

  // bfSize is advisory: writers often get it wrong and the platform never reads it; the
  // bits themselves must be in the file, which the decode below checks.
  if (fileHeader.bfOffBits > file.Size()) throw rtl::EInvalidGraphic(kInvalid);
  const std::uint64_t bitsOffset = BitsOffset(fileHeader, info, dib);

  FileBits bits(file, bitsOffset);
  gdi::Dib picture;
  status = gdi::DecodeDibBits(dib, bits, picture);
  CheckStatus(status, kInvalid);  // bits cut short: the picture, not the headers
  // The platform's blit draws a bitmap opaque, whatever alpha mask its header declares.
  picture.SetHasAlpha(false);
  return picture;
}

}  // namespace formats
