// PNG snapshots of pixel buffers through libspng.
#include <spng.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "rtl/SysUtils.h"

namespace backend {

void WritePng(const gdi::Dib& pixels, const std::string& path) {
  int width = pixels.Width(), height = pixels.Height();
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels.Row(y);
    unsigned char* out = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    for (int x = 0; x < width; ++x) {
      out[3 * x] = static_cast<unsigned char>(row[x] >> 16);
      out[3 * x + 1] = static_cast<unsigned char>(row[x] >> 8);
      out[3 * x + 2] = static_cast<unsigned char>(row[x]);
    }
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) throw rtl::EInOutError("Cannot create file " + path, errno == ENOENT ? 3 : 5);
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(width);
  ihdr.height = static_cast<std::uint32_t>(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  int rc = ctx ? spng_set_png_file(ctx.get(), file.get()) : SPNG_EMEM;
  if (!rc) rc = spng_set_ihdr(ctx.get(), &ihdr);
  // One filter instead of trying all five on every row (three quarters of the work): "up"
  // suits the flat areas of drawings and icons and keeps photographs small enough.
  if (!rc) rc = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
  if (!rc) rc = spng_encode_image(ctx.get(), rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (rc) throw rtl::EInOutError("Cannot write file " + path + ": " + spng_strerror(rc), 29);
  // What stdio still holds must reach the disk too.
  if (std::fclose(file.release()) != 0) throw rtl::EInOutError("Cannot write file " + path, 29);
}

}  // namespace backend
