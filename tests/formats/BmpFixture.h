// Small picture files for the reader tests: byte builders and a temporary file to read them from.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "rtl/SysUtils.h"

namespace fixture {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void Append32(Bytes& b, std::uint32_t v) {
  b.resize(b.size() + 4);
  Put32(b, b.size() - 4, v);
}

// A 40-byte BITMAPINFOHEADER.
inline Bytes InfoHeader(std::int32_t width, std::int32_t height, unsigned bitCount, std::uint32_t compression = 0,
                        std::uint32_t clrUsed = 0, std::uint32_t sizeImage = 0) {
  Bytes b(40, 0);
  Put32(b, 0, 40);
  Put32(b, 4, static_cast<std::uint32_t>(width));
  Put32(b, 8, static_cast<std::uint32_t>(height));
  Put16(b, 12, 1);
  Put16(b, 14, bitCount);
  Put32(b, 16, compression);
  Put32(b, 20, sizeImage);
  Put32(b, 32, clrUsed);
  return b;
}

// "BM", the file size, and the bits' offset (by default right after `info`).
inline Bytes BmpFile(const Bytes& info, const Bytes& bits, long offBits = -1, long fileSize = -1) {
  Bytes b(14, 0);
  b.reserve(14 + info.size() + bits.size());
  b[0] = 'B';
  b[1] = 'M';
  b.insert(b.end(), info.begin(), info.end());
  const std::size_t off = offBits < 0 ? b.size() : static_cast<std::size_t>(offBits);
  if (b.size() < off) b.resize(off, 0);
  b.insert(b.end(), bits.begin(), bits.end());
  Put32(b, 2, static_cast<std::uint32_t>(fileSize < 0 ? static_cast<long>(b.size()) : fileSize));
  Put32(b, 10, static_cast<std::uint32_t>(off));
  return b;
}

// The bytes written to a file that is deleted again when the test ends.
class TempFile {
 public:
  explicit TempFile(const Bytes& bytes) {
    char name[] = "/tmp/lumora-fixture-XXXXXX";
    fd_ = mkstemp(name);
    path_ = name;
    if (fd_ >= 0 && !bytes.empty()) (void)!write(fd_, bytes.data(), bytes.size());
  }
  ~TempFile() {
    if (fd_ >= 0) close(fd_);
    unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// The bytes read as a file by a reader (ReadBmp, ReadIco...).
template <class Reader>
auto ReadAs(Reader read, const Bytes& bytes) {
  TempFile file(bytes);
  return read(file.Fd());
}

// The message of the exception the reader throws for the bytes, or "" when they load.
template <class Reader>
std::string Refusal(Reader read, const Bytes& bytes) {
  try {
    ReadAs(read, bytes);
  } catch (const rtl::Exception& e) {
    return e.Message();
  }
  return "";
}

}  // namespace fixture
