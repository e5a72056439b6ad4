// A checked, immutable Windows metafile record stream (what follows a placeable header).
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "win/gdi/EmfFile.h"
#include "win/gdi/WmfFormat.h"

namespace gdi {

struct WmfRecord {
  WORD function = 0;
  std::uint32_t offset = 0;  // bytes from the start of the METAHEADER
  std::uint32_t size = 0;    // bytes
};

// What SetMetaFileBitsEx makes of a buffer: the METAHEADER and every record checked
// (sizes in words, counts and embedded bitmaps against the record). Like the platform,
// mtSize is not trusted beyond the buffer: the records end at META_EOF or the buffer.
// Decoded DIB sizes count against the memory limit with the file's (TooLarge).
class WmfFile {
 public:
  static MetafileStatus FromBits(std::span<const BYTE> bytes, std::shared_ptr<const WmfFile>& out);

  const METAHEADER& Header() const { return header_; }
  const std::vector<WmfRecord>& Records() const { return records_; }
  MetafileBytes RecordBytes(const WmfRecord& record) const {
    return MetafileBytes(std::span<const BYTE>(bytes_).subspan(record.offset, record.size));
  }
  std::span<const BYTE> Bytes() const { return bytes_; }

 private:
  METAHEADER header_;
  std::vector<BYTE> bytes_;
  std::vector<WmfRecord> records_;
};

bool CheckWmfRecord(WORD function, const MetafileBytes& record);
// What the record's DIB takes decoded, in bytes (0 for records without).
std::uint64_t WmfRecordDibBytes(WORD function, const MetafileBytes& record);

}  // namespace gdi
