// libFuzzer target: the enhanced-metafile reader on arbitrary bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "FuzzLimit.h"
#include "formats/Emf.h"
#include "rtl/SysUtils.h"
#include "win/gdi/DibDecode.h"

// Hands the bytes to ReadEmf through an in-memory file, because the reader takes a descriptor. An
// rtl::Exception counts as an ordinary refusal, while any other exception or crash ends the run as
// a finding.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetFuzzPictureLimit(std::uint64_t{256} << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int fd = memfd_create("emf", 0);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    try {
      formats::ReadEmf(fd);
    } catch (const rtl::Exception&) {
    }
  }
  close(fd);
  return 0;
}
