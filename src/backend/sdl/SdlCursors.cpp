// The diagonal resize pointers, drawn here: SDL on X11 shows the four-way arrow for them.
#include "backend/sdl/SdlCursors.h"

#include <SDL.h>

#include <cstdint>

namespace backend {

namespace {

constexpr int kArrow = 15;  // the black arrow's square, without its outline
constexpr int kHead = 4;    // each arrowhead: the corner's triangle x + y <= kHead

bool Black(int x, int y) {
  if (x < 0 || y < 0 || x >= kArrow || y >= kArrow) return false;
  const int last = kArrow - 1;
  return x + y <= kHead || (last - x) + (last - y) <= kHead || x == y;
}

}  // namespace

std::vector<std::string> DiagonalArrowPicture(bool nwse) {
  const int size = kArrow + 2;
  std::vector<std::string> rows(static_cast<std::size_t>(size), std::string(static_cast<std::size_t>(size), '.'));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int ax = x - 1, ay = y - 1;
      char& c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(nwse ? x : size - 1 - x)];
      if (Black(ax, ay)) {
        c = 'X';
        continue;
      }
      for (int dy = -1; dy <= 1 && c == '.'; ++dy)
        for (int dx = -1; dx <= 1 && c == '.'; ++dx)
          if (Black(ax + dx, ay + dy)) c = 'o';
    }
  return rows;
}

SDL_Cursor* CreateDiagonalArrowCursor(bool nwse) {
  std::vector<std::string> rows = DiagonalArrowPicture(nwse);
  // SDL takes whole bytes per row: one bit a pixel, most significant first.
  const int size = static_cast<int>(rows.size());
  const int width = 32, height = 32, left = (width - size) / 2, top = (height - size) / 2;
  std::uint8_t data[width * height / 8] = {}, mask[width * height / 8] = {};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      if (c == '.') continue;
      int bit = (top + y) * width + left + x;
      mask[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
      if (c == 'X') data[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
    }
  return SDL_CreateCursor(data, mask, width, height, left + size / 2, top + size / 2);
}

}  // namespace backend
