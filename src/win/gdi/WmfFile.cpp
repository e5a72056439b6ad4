// Loading a Windows metafile record stream: the METAHEADER, then every record in turn.
#include "win/gdi/WmfFile.h"

#include "win/gdi/DibDecode.h"

namespace gdi {

MetafileStatus WmfFile::FromBits(std::span<const BYTE> bytes, std::shared_ptr<const WmfFile>& out) {
  // The platform refuses an odd size and a header whose type, size or version is zero.
  if (bytes.size() < METAHEADER_SIZE || bytes.size() % 2 != 0) return MetafileStatus::Invalid;
  if (!FitsPictureLimit(bytes.size())) return MetafileStatus::TooLarge;
  MetafileBytes b(bytes);
  METAHEADER h{b.U16(0), b.U16(2), b.U16(4), b.U32(6), b.U16(10), b.U32(12), b.U16(16)};
  if ((h.mtType != 1 && h.mtType != 2) || h.mtHeaderSize != METAHEADER_SIZE / 2 ||
      (h.mtVersion != 0x0100 && h.mtVersion != 0x0300))
    return MetafileStatus::Invalid;

  auto file = std::make_shared<WmfFile>();
  file->header_ = h;
  file->bytes_.assign(bytes.begin(), bytes.end());
  MetafileBytes all(file->bytes_);
  std::uint64_t offset = METAHEADER_SIZE;
  std::uint64_t decoded = bytes.size();
  // mtSize is often off by the placeable header or zero; the records decide the end.
  while (offset < all.Size()) {
    if (!all.Has(offset, 6)) return MetafileStatus::Invalid;
    std::uint64_t size = std::uint64_t{all.U32(offset)} * 2;
    WORD function = all.U16(offset + 4);
    if (size < 6 || !all.Has(offset, size)) return MetafileStatus::Invalid;
    WmfRecord record{function, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)};
    if (!CheckWmfRecord(function, file->RecordBytes(record))) return MetafileStatus::Invalid;
    decoded += WmfRecordDibBytes(function, file->RecordBytes(record));
    if (!FitsPictureLimit(decoded)) return MetafileStatus::TooLarge;
    file->records_.push_back(record);
    if (function == META_EOF) break;
    offset += size;
  }
  out = std::move(file);
  return MetafileStatus::Ok;
}

}  // namespace gdi
