// Fuzzes the font engine with the values a metafile's font and text records can carry.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "win/gdi/FontEngine.h"

namespace {

// Input: LOGFONT-like header (ints, flags, face name), then a clip flag, then text bytes;
// when the dx flag is set every text byte is followed by one signed 16-bit advance.
struct Reader {
  const std::uint8_t* p;
  std::size_t n;
  template <typename T>
  T Take() {
    T v{};
    std::size_t k = n < sizeof v ? n : sizeof v;
    std::memcpy(&v, p, k);
    p += k;
    n -= k;
    return v;
  }
};

const char* const kFaces[] = {"Arial", "System", "MS Sans Serif", "Times New Roman", "Courier New",
                              "Symbol", "Wingdings", "Terminal", "", "DejaVu Math TeX Gyre"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  gdi::FontRequest r;
  r.height = in.Take<std::int32_t>();
  r.width = in.Take<std::int32_t>();
  r.escapement = in.Take<std::int32_t>();
  r.orientation = in.Take<std::int32_t>();
  r.weight = in.Take<std::int32_t>();
  std::uint8_t flags = in.Take<std::uint8_t>();
  r.italic = flags & 1;
  r.underline = flags & 2;
  r.strikeOut = flags & 4;
  r.charSet = in.Take<std::uint8_t>();
  r.pitchAndFamily = in.Take<std::uint8_t>();
  std::uint8_t face = in.Take<std::uint8_t>();
  if (face < 200) {
    r.faceName = kFaces[face % (sizeof kFaces / sizeof kFaces[0])];
  } else {
    std::size_t len = in.n < 32 ? in.n : 32;
    r.faceName.assign(reinterpret_cast<const char*>(in.p), len);
    in.p += len;
    in.n -= len;
  }
  // Keep single runs quick; bounds on big ones are the tests' and benchmarks' business.
  if (r.height > 400 || r.height < -400) r.height %= 400;
  std::uint8_t mode = in.Take<std::uint8_t>();
  RECT clip{in.Take<std::int16_t>(), in.Take<std::int16_t>(), in.Take<std::int16_t>(), in.Take<std::int16_t>()};
  std::string text;
  std::vector<int> dx;
  while (in.n > 0) {
    text.push_back(static_cast<char>(in.Take<std::uint8_t>()));
    if (mode & 1) dx.push_back(in.Take<std::int16_t>());
  }
  auto font = gdi::RealizeFont(r);
  gdi::GlyphMask mask;
  font->Render(text, (mode & 1) ? dx.data() : nullptr, static_cast<std::int8_t>(mode >> 2), mask,
               (mode & 2) ? &clip : nullptr);
  if (static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height) != mask.coverage.size()) __builtin_trap();
  if (static_cast<std::int64_t>(mask.width) * mask.height > gdi::kMaxMaskPixels) __builtin_trap();
  (void)font->Extent(text, static_cast<std::int8_t>(mode >> 2));
  return 0;
}
