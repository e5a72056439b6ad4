/* stb_image's whole process for the render tool's job: a picture file in, an RGB PNG out.
 * Usage: bench-peer-stb-render IN OUT.png */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(argv[1], &w, &h, &n, 3);
  if (!pixels) return 1;
  const int ok = stbi_write_png(argv[2], w, h, 3, pixels, w * 3);
  stbi_image_free(pixels);
  return ok ? 0 : 1;
}
