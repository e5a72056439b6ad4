// The corner pointers: double arrows along a diagonal, not the four-way arrow.
#include <gtest/gtest.h>

#include "backend/sdl/SdlCursors.h"

using backend::DiagonalArrowPicture;

TEST(SdlCursors, DiagonalDoubleArrows) {
  std::vector<std::string> nwse = DiagonalArrowPicture(true), nesw = DiagonalArrowPicture(false);
  const int n = static_cast<int>(nwse.size());
  ASSERT_GT(n, 10);
  auto at = [](const std::vector<std::string>& p, int x, int y) {
    return p[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  };
  int black = 0;
  for (int y = 0; y < n; ++y) {
    ASSERT_EQ(static_cast<int>(nwse[static_cast<std::size_t>(y)].size()), n);
    for (int x = 0; x < n; ++x) {
      // The same seen across its own diagonal and turned half round; the other is its mirror.
      EXPECT_EQ(at(nwse, x, y), at(nwse, y, x)) << x << "," << y;
      EXPECT_EQ(at(nwse, x, y), at(nwse, n - 1 - x, n - 1 - y)) << x << "," << y;
      EXPECT_EQ(at(nesw, x, y), at(nwse, n - 1 - x, y)) << x << "," << y;
      // Black is always outlined in white, never next to the clear background.
      if (at(nwse, x, y) == 'X') {
        ++black;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (x + dx >= 0 && y + dy >= 0 && x + dx < n && y + dy < n) {
              EXPECT_NE(at(nwse, x + dx, y + dy), '.');
            }
      }
    }
  }
  EXPECT_GT(black, 20);
  // The shaft runs corner to corner; the other two corners and the other diagonal's
  // ends are clear, where a four-way arrow would have its heads.
  for (int i = 1; i < n - 1; ++i) EXPECT_EQ(at(nwse, i, i), 'X') << i;
  EXPECT_EQ(at(nwse, n - 2, 1), '.');
  EXPECT_EQ(at(nwse, 1, n - 2), '.');
  EXPECT_EQ(at(nwse, n / 2, 1), '.');
  EXPECT_EQ(at(nwse, 1, n / 2), '.');
  // The heads fill the corners they point to.
  EXPECT_EQ(at(nwse, 1, 1), 'X');
  EXPECT_EQ(at(nwse, 4, 1), 'X');
  EXPECT_EQ(at(nwse, 1, 4), 'X');
  EXPECT_EQ(at(nesw, n - 2, 1), 'X');
}
