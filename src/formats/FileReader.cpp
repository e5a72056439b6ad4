// Positioned reads with pread, retried across interruptions and short reads.
#include "formats/FileReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "rtl/SysUtils.h"

namespace formats {

void CheckStatus(gdi::DibStatus status, const char* invalid, WhenTruncated truncated) {
  switch (status) {
    case gdi::DibStatus::Ok: return;
    case gdi::DibStatus::TooLarge: throw rtl::EOutOfMemory();
    case gdi::DibStatus::Truncated:
      // With `WhenTruncated::Invalid` this case breaks out and ends at the same throw as an
      // unknown status, so nothing but Ok returns.
      if (truncated == WhenTruncated::ReadError) throw rtl::EReadError();
      break;
    default: break;
  }
  throw rtl::EInvalidGraphic(invalid);
}

FileReader::FileReader(int fd) : fd_(fd) {
  struct stat st {};
  // A negative size is refused before the cast below, which would turn it into a huge unsigned one
  // and let `Has` accept nearly any range.
  if (fstat(fd, &st) != 0 || st.st_size < 0) throw rtl::EReadError();
  size_ = static_cast<std::uint64_t>(st.st_size);
}

void FileReader::Read(std::uint64_t offset, void* buffer, std::size_t count) const {
  if (!Has(offset, count)) throw rtl::EReadError();
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (count > 0) {
    const ssize_t n = pread(fd_, out, count, static_cast<off_t>(offset));
    // An interrupted call has read nothing, so it is repeated with the same offset and count. Zero
    // must count as failure, or a shrunken file would loop here for ever.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw rtl::EReadError();  // the file shrank under us, or a read failed
    out += n;
    offset += static_cast<std::uint64_t>(n);
    count -= static_cast<std::size_t>(n);
  }
}

std::vector<std::uint8_t> FileReader::Read(std::uint64_t offset, std::size_t count) const {
  // Checked before the vector is sized, so a count beyond the file's end is refused without
  // allocating for it.
  if (!Has(offset, count)) throw rtl::EReadError();
  std::vector<std::uint8_t> data(count);
  Read(offset, data.data(), count);
  return data;
}

}  // namespace formats
