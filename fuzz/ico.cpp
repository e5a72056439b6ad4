// Fuzz target: icon files through the icon reader, every pixel composed as the pane draws it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "FuzzLimit.h"
#include "formats/Ico.h"
#include "rtl/SysUtils.h"
#include "win/gdi/DibDecode.h"

// Sets the picture limit to 8388608 before the first input. Each input then goes into an in-memory
// file, because the reader takes a descriptor, and a picture that loads is composed pixel by
// pixel.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetFuzzPictureLimit(std::uint64_t{8} << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = memfd_create("ico", 0);
  if (fd < 0) return 0;
  // An empty input skips the write and reaches the reader as an empty file.
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  try {
    const formats::IconPicture icon = formats::ReadIco(fd);
    std::uint32_t sum = 0;
    for (int y = 0; y < formats::kIconSize; ++y)
      for (int x = 0; x < formats::kIconSize; ++x) sum += icon.Compose(x, y, 0xC0C0C0);
    (void)sum;
  } catch (const rtl::Exception&) {
  }
  close(fd);
  return 0;
}
