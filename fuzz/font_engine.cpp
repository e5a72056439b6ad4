// Fuzzes the font engine with the values a metafile's font and text records can carry.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "win/gdi/FontEngine.h"

namespace {

// Input: LOGFONT-like header (ints, flags, face name), then a mode byte (dx, clip, glyph
// indices, extra spacing), a clip rectangle, then the run: text bytes, or 16-bit glyph
// indices when the mode says so; with dx every entry is followed by a signed 16-bit advance.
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

const char* const kFaces[] = {
    "Arial",    "System", "MS Sans Serif",       "Times New Roman", "Courier New", "Symbol", "Wingdings",
    "Terminal", "",       "DejaVu Math TeX Gyre"};

}  // namespace

// fontconfig keeps its caches for the life of the process; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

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
  if (r.width > 400 || r.width < -400) r.width %= 400;
  std::uint8_t mode = in.Take<std::uint8_t>();
  RECT clip{in.Take<std::int16_t>(), in.Take<std::int16_t>(), in.Take<std::int16_t>(), in.Take<std::int16_t>()};
  const bool byIndex = mode & 4;
  const int extra = static_cast<std::int8_t>(mode & 0xF8) / 8;
  std::string text;
  std::vector<std::uint16_t> glyphs;
  std::vector<int> dx;
  while (in.n > 0) {
    if (byIndex) glyphs.push_back(in.Take<std::uint16_t>());
    else text.push_back(static_cast<char>(in.Take<std::uint8_t>()));
    if (mode & 1) dx.push_back(in.Take<std::int16_t>());
  }
  auto font = gdi::RealizeFont(r);
  gdi::GlyphMask mask;
  const int* dxArg = (mode & 1) ? dx.data() : nullptr;
  const RECT* clipArg = (mode & 2) ? &clip : nullptr;
  if (byIndex) font->RenderGlyphs(glyphs, dxArg, extra, mask, clipArg);
  else font->Render(text, dxArg, extra, mask, clipArg);
  if (static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height) != mask.coverage.size())
    __builtin_trap();
  if (static_cast<std::int64_t>(mask.width) * mask.height > gdi::kMaxMaskPixels) __builtin_trap();
  if (byIndex) {
    // The run's length is the sum of its advances, and an index past the face's end
    // measures as .notdef.
    std::int64_t sum = 0;
    for (std::uint16_t g : glyphs) sum += font->GlyphAdvance(g) + std::int64_t{extra};
    if (sum > -(INT32_MAX / 2) && sum < INT32_MAX / 2 && font->GlyphExtent(glyphs, extra) != sum) __builtin_trap();
    if (font->GlyphCount() <= 0xFFFF && font->GlyphAdvance(0xFFFF) != font->GlyphAdvance(0)) __builtin_trap();
  } else {
    (void)font->Extent(text, extra);
  }
  return 0;
}
