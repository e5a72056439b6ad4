// Small in-memory enhanced and placeable metafiles for the metafile tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "win/gdi/EmfFormat.h"
#include "win/gdi/WmfFormat.h"

namespace metafiletest {

// Low byte first whatever the host's byte order. It overwrites in place and neither grows nor
// checks the vector, so `at + 1` must already be inside it.
inline void PutU16(std::vector<BYTE>& b, std::size_t at, WORD v) {
  b[at] = static_cast<BYTE>(v);
  b[at + 1] = static_cast<BYTE>(v >> 8);
}
inline void PutU32(std::vector<BYTE>& b, std::size_t at, DWORD v) {
  PutU16(b, at, static_cast<WORD>(v));
  PutU16(b, at + 2, static_cast<WORD>(v >> 16));
}
// Growing first gives PutU16 two existing bytes to write.
inline void AppendU16(std::vector<BYTE>& b, WORD v) {
  b.resize(b.size() + 2);
  PutU16(b, b.size() - 2, v);
}
inline void AppendU32(std::vector<BYTE>& b, DWORD v) {
  b.resize(b.size() + 4);
  PutU32(b, b.size() - 4, v);
}

// An EMF: header with the given frame (0.01 mm) and a 96-dpi-like reference device of
// 1000 x 1000 pixels on 264.583 mm (rounded to 265), records, then EMR_EOF.
class EmfBuilder {
 public:
  explicit EmfBuilder(RECT frame = {0, 0, 2646, 2646}, SIZE device = {1000, 1000}, SIZE millimeters = {265, 265},
                      WORD handles = 4) {
    // resize fills with zeros, so header fields not written below, such as the bounds and the
    // description, stay 0.
    bytes_.resize(ENHMETAHEADER_MIN_SIZE);
    PutU32(bytes_, 0, EMR_HEADER);
    PutU32(bytes_, 4, ENHMETAHEADER_MIN_SIZE);
    PutU32(bytes_, 24, static_cast<DWORD>(frame.left));
    PutU32(bytes_, 28, static_cast<DWORD>(frame.top));
    PutU32(bytes_, 32, static_cast<DWORD>(frame.right));
    PutU32(bytes_, 36, static_cast<DWORD>(frame.bottom));
    PutU32(bytes_, 40, ENHMETA_SIGNATURE);
    PutU32(bytes_, 44, 0x10000);
    // The handle count includes the reserved slot 0, so the default 4 leaves indices 1 to 3 for
    // objects.
    PutU16(bytes_, 56, handles);
    PutU32(bytes_, 72, static_cast<DWORD>(device.cx));
    PutU32(bytes_, 76, static_cast<DWORD>(device.cy));
    PutU32(bytes_, 80, static_cast<DWORD>(millimeters.cx));
    PutU32(bytes_, 84, static_cast<DWORD>(millimeters.cy));
  }
  // A record of type and DWORD parameters; its size is written for it.
  EmfBuilder& Record(DWORD type, std::initializer_list<DWORD> params) { return Raw(type, std::vector<DWORD>(params)); }
  EmfBuilder& Raw(DWORD type, const std::vector<DWORD>& params) {
    AppendU32(bytes_, type);
    // The size is in bytes and counts the type and size fields too: three parameters give 8 + 12 =
    // 20.
    AppendU32(bytes_, static_cast<DWORD>(8 + params.size() * 4));
    for (DWORD p : params) AppendU32(bytes_, p);
    ++records_;
    return *this;
  }
  // The bytes with EMR_EOF appended and nBytes / nRecords filled in.
  std::vector<BYTE> Finish(bool eof = true) {
    // Works on a copy, so the builder can take more records and be finished again.
    std::vector<BYTE> out = bytes_;
    // records_ leaves out the header, which the format counts as a record.
    DWORD records = records_ + 1;
    if (eof) {
      // Type, size, no palette entries, their offset, and the size repeated as the record's last
      // DWORD.
      for (DWORD v : {EMR_EOF, DWORD{20}, DWORD{0}, DWORD{16}, DWORD{20}}) AppendU32(out, v);
      ++records;
    }
    // Patched last, because both totals must include the EOF record when there is one.
    PutU32(out, 48, static_cast<DWORD>(out.size()));
    PutU32(out, 52, records);
    return out;
  }

 private:
  std::vector<BYTE> bytes_;
  DWORD records_ = 0;
};

// A placeable WMF: the 22-byte header (checksum computed), METAHEADER, records, META_EOF.
class WmfBuilder {
 public:
  // The box and inch reach the output only through the placeable header; Finish(false) drops them.
  explicit WmfBuilder(RECT box = {0, 0, 1440, 720}, WORD inch = 1440, WORD objects = 4)
      : box_(box), inch_(inch), objects_(objects) {}
  WmfBuilder& Record(WORD function, std::initializer_list<WORD> params) {
    return Raw(function, std::vector<WORD>(params));
  }
  WmfBuilder& Raw(WORD function, const std::vector<WORD>& params) {
    // WMF sizes count WORDs: two for this size, one for the function, then the parameters, so five
    // parameters give 8.
    AppendU32(records_, static_cast<DWORD>(3 + params.size()));
    AppendU16(records_, function);
    for (WORD p : params) AppendU16(records_, p);
    return *this;
  }
  // Without the placeable header when `placeable` is false.
  std::vector<BYTE> Finish(bool placeable = true, bool eof = true) const {
    std::vector<BYTE> out;
    if (placeable) {
      AppendU32(out, META_PLACEABLE_KEY);
      AppendU16(out, 0);
      for (LONG v : {box_.left, box_.top, box_.right, box_.bottom}) AppendU16(out, static_cast<WORD>(v));
      AppendU16(out, inch_);
      AppendU32(out, 0);
      WORD sum = 0;
      // XOR of the ten WORDs before the checksum. It reads from the start of `out`, so nothing may
      // precede this header.
      for (int i = 0; i < 10; ++i) sum ^= static_cast<WORD>(out[i * 2] | (out[i * 2 + 1] << 8));
      AppendU16(out, sum);
    }
    std::vector<BYTE> body = records_;
    if (eof) {
      AppendU32(body, 3);
      AppendU16(body, META_EOF);
    }
    // In WORDs, without the placeable header: an 18-byte METAHEADER and a lone 6-byte EOF give 12.
    std::size_t words = (METAHEADER_SIZE + body.size()) / 2;
    for (WORD v : {WORD{1}, WORD{9}, WORD{0x0300}}) AppendU16(out, v);
    AppendU32(out, static_cast<DWORD>(words));
    AppendU16(out, objects_);
    AppendU32(out, 0);
    AppendU16(out, 0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }

 private:
  RECT box_;
  WORD inch_;
  WORD objects_;
  std::vector<BYTE> records_;
};

}  // namespace metafiletest
