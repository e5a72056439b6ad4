// Fuzz target: bitmap files through the file reader, and the same bytes as packed DIBs.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzLimit.h"
#include "formats/Bmp.h"
#include "rtl/SysUtils.h"
#include "win/gdi/DibDecode.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetFuzzPictureLimit(std::uint64_t{8} << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = memfd_create("bmp", 0);
  if (fd < 0) return 0;
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  try {
    const gdi::Dib picture = formats::ReadBmp(fd);
    // Every pixel of a small picture, and a spread of a million of a huge one (a 64-byte
    // file may decode to 4 GB at the production limit; the decoder wrote them all).
    std::uint32_t sum = 0;
    const std::size_t step = std::max<std::size_t>(1, picture.PixelCount() / (1u << 20));
    for (std::size_t i = 0; i < picture.PixelCount(); i += step) sum += picture.Bits()[i];
    (void)sum;
  } catch (const rtl::Exception&) {
  }
  close(fd);

  if (size > 14) {
    const std::span<const std::uint8_t> packed(data + 14, size - 14);
    const COLORREF palette[] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    gdi::Dib dib;
    (void)gdi::DecodePackedDib(packed, (data[0] & 1) ? DIB_PAL_COLORS : DIB_RGB_COLORS, palette, dib);
  }
  return 0;
}
