// Small picture files built byte by byte for the graphics tests, in a private temporary folder.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lumora_test {

using Bytes = std::vector<std::uint8_t>;

inline void PutWord(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutDword(Bytes& b, std::uint32_t v) {
  PutWord(b, v & 0xFFFF);
  PutWord(b, v >> 16);
}

// A 24-bit bottom-up BMP; pixels are 0xRRGGBB, rows listed top first.
inline Bytes MakeBmp24(int width, int height, const std::vector<std::uint32_t>& pixels) {
  int stride = (width * 3 + 3) & ~3;
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  PutDword(b, static_cast<std::uint32_t>(54 + stride * height));
  PutDword(b, 0);
  PutDword(b, 54);
  PutDword(b, 40);
  PutDword(b, static_cast<std::uint32_t>(width));
  PutDword(b, static_cast<std::uint32_t>(height));
  PutWord(b, 1);
  PutWord(b, 24);
  for (int i = 0; i < 6; ++i) PutDword(b, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
      b.push_back(static_cast<std::uint8_t>(p));
      b.push_back(static_cast<std::uint8_t>(p >> 8));
      b.push_back(static_cast<std::uint8_t>(p >> 16));
    }
    for (int pad = width * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

// An icon file of one size x size entry, 32 bits with alpha: pixels 0xAARRGGBB, top first.
inline Bytes MakeIco32(int size, const std::vector<std::uint32_t>& pixels) {
  int maskStride = ((size + 31) / 32) * 4;
  std::uint32_t imageBytes = static_cast<std::uint32_t>(40 + size * size * 4 + maskStride * size);
  Bytes b;
  PutWord(b, 0);
  PutWord(b, 1);
  PutWord(b, 1);
  b.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size));
  b.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size));
  b.push_back(0);
  b.push_back(0);
  PutWord(b, 1);
  PutWord(b, 32);
  PutDword(b, imageBytes);
  PutDword(b, 22);
  PutDword(b, 40);
  PutDword(b, static_cast<std::uint32_t>(size));
  PutDword(b, static_cast<std::uint32_t>(size * 2));
  PutWord(b, 1);
  PutWord(b, 32);
  for (int i = 0; i < 6; ++i) PutDword(b, 0);
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < size; ++x) PutDword(b, pixels[static_cast<std::size_t>(y * size + x)]);
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < maskStride; ++x) {
      std::uint8_t bits = 0;
      for (int bit = 0; bit < 8; ++bit) {
        int px = x * 8 + bit;
        if (px < size && (pixels[static_cast<std::size_t>(y * size + px)] >> 24) == 0) bits |= 0x80 >> bit;
      }
      b.push_back(bits);
    }
  return b;
}

// A placeable metafile whose only record is the end, with the given box and units per inch.
inline Bytes MakePlaceableWmf(int left, int top, int right, int bottom, int inch) {
  Bytes b;
  PutDword(b, 0x9AC6CDD7u);
  PutWord(b, 0);
  PutWord(b, static_cast<unsigned>(left) & 0xFFFF);
  PutWord(b, static_cast<unsigned>(top) & 0xFFFF);
  PutWord(b, static_cast<unsigned>(right) & 0xFFFF);
  PutWord(b, static_cast<unsigned>(bottom) & 0xFFFF);
  PutWord(b, static_cast<unsigned>(inch));
  PutDword(b, 0);
  unsigned checksum = 0;
  for (std::size_t i = 0; i < 20; i += 2) checksum ^= static_cast<unsigned>(b[i] | (b[i + 1] << 8));
  PutWord(b, checksum);
  // METAHEADER: memory metafile, 9-word header, version 3.0, 12 words in all.
  PutWord(b, 1);
  PutWord(b, 9);
  PutWord(b, 0x0300);
  PutDword(b, 12);
  PutWord(b, 0);
  PutDword(b, 3);
  PutWord(b, 0);
  // META_EOF: three words.
  PutDword(b, 3);
  PutWord(b, 0);
  return b;
}

// An enhanced metafile of a header and EMR_EOF; frame in 0.01 mm, reference device
// devW x devH pixels over mmW x mmH millimetres.
inline Bytes MakeEmf(int frameLeft, int frameTop, int frameRight, int frameBottom, int devW, int devH, int mmW,
                     int mmH) {
  Bytes b;
  PutDword(b, 1);                                                         // EMR_HEADER
  PutDword(b, 88);                                                        // size of the header record
  for (int v : {0, 0, 0, 0}) PutDword(b, static_cast<std::uint32_t>(v));  // rclBounds
  for (int v : {frameLeft, frameTop, frameRight, frameBottom}) PutDword(b, static_cast<std::uint32_t>(v));
  PutDword(b, 0x464D4520u);  // " EMF"
  PutDword(b, 0x00010000u);
  PutDword(b, 88 + 20);  // nBytes
  PutDword(b, 2);        // nRecords
  PutWord(b, 1);         // nHandles
  PutWord(b, 0);
  PutDword(b, 0);  // nDescription
  PutDword(b, 0);  // offDescription
  PutDword(b, 0);  // nPalEntries
  PutDword(b, static_cast<std::uint32_t>(devW));
  PutDword(b, static_cast<std::uint32_t>(devH));
  PutDword(b, static_cast<std::uint32_t>(mmW));
  PutDword(b, static_cast<std::uint32_t>(mmH));
  PutDword(b, 14);  // EMR_EOF
  PutDword(b, 20);
  PutDword(b, 0);
  PutDword(b, 16);
  PutDword(b, 20);
  return b;
}

// A folder of its own under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-graphics-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  std::string Write(const std::string& name, const Bytes& bytes) const {
    std::string full = path_ + "/" + name;
    std::ofstream(full, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return full;
  }

 private:
  std::string path_;
};

}  // namespace lumora_test
