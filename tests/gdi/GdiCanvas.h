// A small white DIB with a DC over it, and pixel pictures as text for the GDI tests.
#pragma once

#include <string>

#include "win/gdi/Gdi.h"

namespace gdi::test {

class Canvas {
 public:
  explicit Canvas(int width = 16, int height = 16, std::uint32_t fill = 0xFFFFFFFF) : dib_(width, height) {
    for (std::size_t i = 0; i < dib_.PixelCount(); ++i) dib_.Bits()[i] = fill;
    dc_ = CreateDibDC(&dib_);
  }
  ~Canvas() { DeleteDC(dc_); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  Dib& dib() { return dib_; }
  std::uint32_t At(int x, int y) const { return dib_.Row(y)[x] & 0xFFFFFF; }

  // One character a pixel, rows joined by '\n': '.' white, '#' black, 'r' red, 'g' green,
  // 'b' blue, '?' anything else.
  std::string Picture() const {
    std::string out;
    for (int y = 0; y < dib_.Height(); ++y) {
      for (int x = 0; x < dib_.Width(); ++x) {
        switch (At(x, y)) {
          case 0xFFFFFF: out += '.'; break;
          case 0x000000: out += '#'; break;
          case 0xFF0000: out += 'r'; break;
          case 0x00FF00: out += 'g'; break;
          case 0x0000FF: out += 'b'; break;
          default: out += '?'; break;
        }
      }
      out += '\n';
    }
    return out;
  }

  int Count(std::uint32_t pixel) const {
    int n = 0;
    for (std::size_t i = 0; i < dib_.PixelCount(); ++i) n += (dib_.Bits()[i] & 0xFFFFFF) == pixel;
    return n;
  }

 private:
  Dib dib_;
  HDC dc_ = nullptr;
};

// Joins picture rows written one per string literal.
inline std::string Rows(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* r : rows) (out += r) += '\n';
  return out;
}

}  // namespace gdi::test
