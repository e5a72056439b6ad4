// lumora-render: loads a picture through TPicture as the viewer does and writes it as a PNG, or prints its size.
//
//   lumora-render IN OUT.png [--size WxH] [--repeat N]
//   lumora-render --info IN
//
// --info prints "<kind> <width>x<height>", the kind being bitmap, icon, wmf or emf (a
// metafile's kind by its content). Without --size the picture is drawn at its natural size; with it, into a W x H
// rectangle as zoom mode draws it. Either way on the picture pane's colour. --repeat
// loads and draws N times and prints the mean times (for measurements). A failure
// prints the system's message alone on standard error and exits 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "rtl/SysUtils.h"
#include "vcl/Canvas.h"
#include "vcl/Picture.h"
#include "win/gdi/Dib.h"
#include "win/gdi/DibDecode.h"

namespace {

constexpr int kMaxSide = 32768;

struct Options {
  bool info = false;
  std::string input;
  std::string output;
  int width = 0, height = 0;  // 0: the natural size
  int repeat = 0;
};

int Usage() {
  std::fputs(
      "usage: lumora-render IN OUT.png [--size WxH] [--repeat N]\n"
      "       lumora-render --info IN\n",
      stderr);
  return 2;
}

bool ParsePositive(const char* text, int limit, int& value) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || v <= 0 || v > limit) return false;
  value = static_cast<int>(v);
  return *end == '\0' || *end == 'x';
}

bool ParseSize(const char* text, int& w, int& h) {
  const char* x = std::strchr(text, 'x');
  return x && ParsePositive(text, kMaxSide, w) && *(x + 1) != '\0' && ParsePositive(x + 1, kMaxSide, h) &&
         std::strchr(x + 1, 'x') == nullptr;
}

bool ParseArgs(int argc, char** argv, Options& o) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--info") {
      o.info = true;
    } else if (a == "--size" && i + 1 < argc) {
      if (!ParseSize(argv[++i], o.width, o.height)) return false;
    } else if (a == "--repeat" && i + 1 < argc) {
      if (!ParsePositive(argv[++i], 1000000, o.repeat)) return false;
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      return false;
    } else {
      positional.push_back(a);
    }
  }
  if (o.info) {
    if (positional.size() != 1 || o.width || o.repeat) return false;
    o.input = positional[0];
    return true;
  }
  if (positional.size() != 2) return false;
  o.input = positional[0];
  o.output = positional[1];
  return true;
}

const char* KindOf(const vcl::TGraphic& g) {
  if (dynamic_cast<const vcl::TBitmap*>(&g)) return "bitmap";
  if (dynamic_cast<const vcl::TIcon*>(&g)) return "icon";
  if (auto* m = dynamic_cast<const vcl::TMetafile*>(&g)) return m->Enhanced() ? "emf" : "wmf";
  return "graphic";
}

// The picture drawn on the pane's colour into a width x height surface.
gdi::Dib Render(const vcl::TGraphic& graphic, int width, int height) {
  // The surface and the PNG's rows: 4 + 3 bytes a pixel.
  if (!gdi::FitsPictureLimit(std::uint64_t{7} * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height)))
    throw std::bad_alloc();
  gdi::Dib out(width, height, gdi::Dib::Fill::Uninitialized);
  const std::uint32_t pane = 0xFF000000u | 0xC0C0C0u;
  std::fill(out.Bits(), out.Bits() + out.PixelCount(), pane);
  vcl::TCanvas canvas(&out);
  canvas.StretchDraw(RECT{0, 0, width, height}, graphic);
  return out;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int Run(const Options& o) {
  vcl::TPicture picture;
  picture.LoadFromFile(o.input);
  const vcl::TGraphic* graphic = picture.Graphic();
  int width = o.width ? o.width : picture.Width();
  int height = o.height ? o.height : picture.Height();
  if (o.info) {
    std::printf("%s %dx%d\n", KindOf(*graphic), picture.Width(), picture.Height());
    return 0;
  }
  if (graphic->Empty() || width <= 0 || height <= 0) return 0;
  if (o.repeat > 0) {
    double loadMs = 0, drawMs = 0;
    for (int i = 0; i < o.repeat; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      vcl::TPicture again;
      again.LoadFromFile(o.input);
      loadMs += MillisecondsSince(t0);
      auto t1 = std::chrono::steady_clock::now();
      Render(*again.Graphic(), width, height);
      drawMs += MillisecondsSince(t1);
    }
    std::printf("load %.3f ms, draw %.3f ms (mean of %d)\n", loadMs / o.repeat, drawMs / o.repeat, o.repeat);
  }
  backend::WritePng(Render(*graphic, width, height), o.output);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) return Usage();
  try {
    return Run(options);
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s\n", rtl::EOutOfMemory().Message().c_str());
  }
  return 1;
}
