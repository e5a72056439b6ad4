// Loading an enhanced metafile: the header's fields, then every record in turn.
#include "win/gdi/EmfFile.h"

#include "win/gdi/DibDecode.h"

namespace gdi {

namespace {

// Checks an enhanced metafile once, at load, and keeps a private copy with an index of its
// records. PeekHeader recognises the format, FromBits then validates the header's sizes before it
// copies and walks the records, and the frame methods turn the stored header into a size in
// pixels. The output pointer is assigned only after the whole walk succeeds, so a refused file
// leaves it as it was.
ENHMETAHEADER ReadHeader(const MetafileBytes& b) {
  ENHMETAHEADER h;
  h.iType = b.U32(0);
  h.nSize = b.U32(4);
  h.rclBounds = b.Rect(8);
  h.rclFrame = b.Rect(24);
  h.dSignature = b.U32(40);
  h.nVersion = b.U32(44);
  h.nBytes = b.U32(48);
  h.nRecords = b.U32(52);
  h.nHandles = b.U16(56);
  h.sReserved = b.U16(58);
  h.nDescription = b.U32(60);
  h.offDescription = b.U32(64);
  h.nPalEntries = b.U32(68);
  h.szlDevice = {b.I32(72), b.I32(76)};
  h.szlMillimeters = {b.I32(80), b.I32(84)};
  return h;
}

// The frame in reference pixels; a device without a size is taken as the screen at
// 96 pixels per inch, so such a file still has a sound size.
int FrameToPixels(std::int64_t extent, LONG devicePixels, LONG deviceMillimeters) {
  // The frame is in hundredths of a millimetre, 2540 to the inch. A frame of 2540 gives 96 here,
  // and also 96 below for a device of 1920 pixels across 508 mm.
  if (devicePixels <= 0 || deviceMillimeters <= 0) return MetafileMulDiv(extent, 96, 2540);
  return MetafileMulDiv(extent, devicePixels, static_cast<std::int64_t>(deviceMillimeters) * 100);
}

}  // namespace

bool EmfFile::PeekHeader(std::span<const BYTE> bytes, ENHMETAHEADER& header) {
  if (bytes.size() < kRecognisedBytes) return false;
  header = ReadHeader(MetafileBytes(bytes));
  return header.iType == EMR_HEADER && header.dSignature == ENHMETA_SIGNATURE;
}

MetafileStatus EmfFile::FromBits(std::span<const BYTE> bytes, std::shared_ptr<const EmfFile>& out) {
  ENHMETAHEADER h;
  if (!PeekHeader(bytes, h)) return MetafileStatus::Invalid;
  // Sizes first: a header announcing more than the buffer holds is short, not broken.
  if (h.nSize < ENHMETAHEADER_MIN_SIZE || h.nSize % 4 != 0 || h.nBytes % 4 != 0 || h.nSize > h.nBytes)
    return MetafileStatus::Invalid;
  // Tested before the length, so an oversized file is TooLarge even when the buffer is short, and
  // before the copy is made.
  if (!FitsPictureLimit(h.nBytes)) return MetafileStatus::TooLarge;
  if (h.nBytes > bytes.size()) return MetafileStatus::Truncated;
  if (h.nDescription != 0) {
    // Summed in 64 bits so that large fields cannot wrap past the check; the length counts
    // two-byte characters.
    std::uint64_t end = static_cast<std::uint64_t>(h.offDescription) + std::uint64_t{h.nDescription} * 2;
    if (h.offDescription < ENHMETAHEADER_MIN_SIZE || end > h.nSize) return MetafileStatus::Invalid;
  }

  auto file = std::make_shared<EmfFile>();
  file->header_ = h;
  file->bytes_.assign(bytes.begin(), bytes.begin() + h.nBytes);
  MetafileBytes all(file->bytes_);
  file->records_.push_back({EMR_HEADER, 0, h.nSize});
  std::uint64_t offset = h.nSize;
  bool sawEof = false;
  // Running total of the file's own bytes and its decoded bitmaps, tested after each record so the
  // walk stops early.
  std::uint64_t decoded = h.nBytes;
  // Stops after EMR_EOF, ignoring what follows; records that end exactly at nBytes without one are
  // accepted too.
  while (offset < h.nBytes && !sawEof) {
    if (!all.Has(offset, 8)) return MetafileStatus::Invalid;
    DWORD type = all.U32(offset);
    DWORD size = all.U32(offset + 4);
    // The minimum of 8 covers type and size, and guarantees that the offset advances.
    if (size < 8 || size % 4 != 0 || !all.Has(offset, size)) return MetafileStatus::Invalid;
    EmfRecord record{type, static_cast<std::uint32_t>(offset), size};
    // The header is already entered as the first record, so a second one is refused. The check
    // runs before the bitmap sizes are taken from the record.
    if (type == EMR_HEADER || !CheckEmfRecord(type, file->RecordBytes(record))) return MetafileStatus::Invalid;
    decoded += EmfRecordDibBytes(type, file->RecordBytes(record));
    if (!FitsPictureLimit(decoded)) return MetafileStatus::TooLarge;
    file->records_.push_back(record);
    sawEof = type == EMR_EOF;
    offset += size;
  }
  out = std::move(file);
  return MetafileStatus::Ok;
}

int EmfFile::FrameWidthPixels() const {
  // Widened before subtracting, since two LONG edges can differ by more than a LONG holds.
  return FrameToPixels(std::int64_t{header_.rclFrame.right} - header_.rclFrame.left, header_.szlDevice.cx,
                       header_.szlMillimeters.cx);
}

int EmfFile::FrameHeightPixels() const {
  return FrameToPixels(std::int64_t{header_.rclFrame.bottom} - header_.rclFrame.top, header_.szlDevice.cy,
                       header_.szlMillimeters.cy);
}

}  // namespace gdi
