// libFuzzer target: a metafile of either kind loaded and played into a small bitmap.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "FuzzLimit.h"
#include "formats/WmfOrEmf.h"
#include "rtl/SysUtils.h"
#include "win/gdi/DibDecode.h"

// fontconfig keeps its caches for the life of the process; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetFuzzPictureLimit(std::uint64_t{256} << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int fd = memfd_create("metaplay", 0);
  if (fd < 0) return 0;
  std::shared_ptr<const gdi::Metafile> picture;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    try {
      picture = formats::ReadMetafile(fd);
    } catch (const rtl::Exception&) {
    }
  }
  close(fd);
  if (!picture) return 0;
  // Odd sizes and a stretched rectangle, so scaling and clipping take part.
  gdi::Dib target(37, 29);
  HDC dc = gdi::CreateDibDC(&target);
  picture->Play(dc, RECT{-3, 2, 40, 25});
  DeleteDC(dc);
  return 0;
}
