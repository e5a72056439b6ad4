// Embedded DIBs of metafile records as blit sources.
#pragma once

#include <memory>

#include "win/gdi/DibDecode.h"
#include "win/gdi/Gdi.h"
#include "win/gdi/MetafileBytes.h"

namespace gdi {

// A DIB whose header and bits are separate spans; nullptr when it does not decode.
std::shared_ptr<const Dib> DecodeMetafileDib(std::span<const BYTE> info, std::span<const BYTE> bits, UINT usage);
// A packed DIB (header, colour table, bits) filling the span; nullptr when it does not
// decode. `bottomUp` tells whether its rows were stored bottom-up.
std::shared_ptr<const Dib> DecodeMetafilePackedDib(std::span<const BYTE> packed, UINT usage, bool* bottomUp = nullptr);

// The bytes a DIB whose header and colour table start `info` would take decoded
// (width x height x 4), or 0 when the header does not parse; what a load counts
// against the memory limit before anything is decoded.
std::uint64_t DecodedDibBytes(std::span<const BYTE> info, UINT usage);

// A memory DC holding `dib` for a blit, released with the object.
class MetafileSourceDc {
 public:
  MetafileSourceDc(HDC dc, std::shared_ptr<const Dib> dib);
  ~MetafileSourceDc();
  MetafileSourceDc(const MetafileSourceDc&) = delete;
  MetafileSourceDc& operator=(const MetafileSourceDc&) = delete;
  // nullptr when the DC or the bitmap could not be made.
  HDC Get() const { return selected_ ? memory_ : nullptr; }

 private:
  HBITMAP bitmap_ = nullptr;
  HDC memory_ = nullptr;
  HGDIOBJ old_ = nullptr;
  bool selected_ = false;
};

}  // namespace gdi
