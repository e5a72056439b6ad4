// Positioned, bounds-checked reading of a picture file that is already open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win/gdi/DibDecode.h"

namespace formats {

// What a file that ends early means where a decoder reports it: the end of the file inside
// the headers the reader must read ("Stream read error"), or a picture that is not valid.
enum class WhenTruncated { ReadError, Invalid };

// The readers' one mapping of a decoder's status to the error the user sees: Ok returns;
// TooLarge is "Out of memory"; Truncated as `truncated` says; anything else raises
// EInvalidGraphic with `invalid`, the reader's own message.
void CheckStatus(gdi::DibStatus status, const char* invalid, WhenTruncated truncated = WhenTruncated::Invalid);

// Reads by absolute offset with 64-bit arithmetic; every read that would end past the
// file's size throws rtl::EReadError ("Stream read error") without touching the buffer
// beyond what was read. The reader does not own the descriptor.
class FileReader {
 public:
  // Takes the size from fstat; throws rtl::EReadError if the descriptor cannot be examined.
  explicit FileReader(int fd);

  std::uint64_t Size() const { return size_; }
  bool Has(std::uint64_t offset, std::uint64_t count) const { return offset <= size_ && count <= size_ - offset; }
  void Read(std::uint64_t offset, void* buffer, std::size_t count) const;
  std::vector<std::uint8_t> Read(std::uint64_t offset, std::size_t count) const;
  // The whole file; callers check Size() against their memory limit first.
  std::vector<std::uint8_t> ReadAll() const { return Read(0, static_cast<std::size_t>(size_)); }

 private:
  int fd_;
  std::uint64_t size_ = 0;
};

}  // namespace formats
