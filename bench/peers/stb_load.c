/* stb_image's whole process for a load: a picture file in, its pixels in memory, its size
 * printed. Usage: bench-peer-stb-load FILE */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb/stb_image.h>
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(argv[1], &w, &h, &n, 4);
  if (!pixels) return 1;
  printf("%dx%d\n", w, h);
  stbi_image_free(pixels);
  return 0;
}
