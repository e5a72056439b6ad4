// A checked, immutable enhanced metafile: header, records, and what loading may refuse.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "win/gdi/EmfFormat.h"
#include "win/gdi/MetafileBytes.h"

namespace gdi {

// Why a metafile's bytes were refused. Truncated: shorter than the length the header
// records. TooLarge: the recorded sizes exceed PictureMemoryLimit().
enum class MetafileStatus { Ok, Invalid, Truncated, TooLarge };

struct EmfRecord {
  DWORD type = 0;
  std::uint32_t offset = 0;  // from the start of the metafile
  std::uint32_t size = 0;
};

// What SetEnhMetaFileBits makes of a buffer: the header and every record checked
// (sizes, alignment, counts and offsets against the record), so that playback can
// only meet records that are well formed. The embedded DIBs' decoded sizes count
// against the memory limit with the file's own (TooLarge), so a small file cannot
// make playback decode gigabytes.
class EmfFile {
 public:
  // `bytes` may run past the header's nBytes (the rest is ignored); shorter is Truncated.
  static MetafileStatus FromBits(std::span<const BYTE> bytes, std::shared_ptr<const EmfFile>& out);
  // Reads the fixed part of a header as far as `bytes` holds it (fields past the end
  // read 0), for a reader that must know nBytes first. True when the bytes start an
  // enhanced metafile: the record type and the signature say so and nBytes can be read,
  // which takes kRecognisedBytes.
  static constexpr std::size_t kRecognisedBytes = 52;
  static bool PeekHeader(std::span<const BYTE> bytes, ENHMETAHEADER& header);

  const ENHMETAHEADER& Header() const { return header_; }
  const std::vector<EmfRecord>& Records() const { return records_; }
  MetafileBytes RecordBytes(const EmfRecord& record) const {
    return MetafileBytes(std::span<const BYTE>(bytes_).subspan(record.offset, record.size));
  }
  std::span<const BYTE> Bytes() const { return bytes_; }

  // The frame in reference-device pixels (rclFrame through szlDevice / szlMillimeters),
  // rounded as MulDiv rounds; the natural size of the picture.
  int FrameWidthPixels() const;
  int FrameHeightPixels() const;

 private:
  ENHMETAHEADER header_;
  std::vector<BYTE> bytes_;
  std::vector<EmfRecord> records_;
};

// True when a record of this type is well formed for its size; types not known here
// are accepted (they are skipped at playback).
bool CheckEmfRecord(DWORD type, const MetafileBytes& record);
// What the record's embedded DIBs take decoded, in bytes (0 for records without).
std::uint64_t EmfRecordDibBytes(DWORD type, const MetafileBytes& record);

}  // namespace gdi
