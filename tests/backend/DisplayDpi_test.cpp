// The display's density: which source wins, and reading Xft.dpi out of the X resources.
#include <gtest/gtest.h>

#include "backend/sdl/DisplayDpi.h"

using backend::ChooseDpi;
using backend::ParseDpi;
using backend::ParseXftDpi;
using backend::TDpiSources;

TEST(DisplayDpi, FirstUsableSourceWins) {
  struct Case {
    TDpiSources sources;
    int expected;
  } cases[] = {
      {{0, 0, 0, 0}, 0},       // nothing known: the library takes 96
      {{0, 0, 0, 192}, 192},   // Xvfb -dpi 192 shows only in the X screen's size
      {{0, 0, 192, 96}, 192},  // SDL's figure before the screen's
      {{0, 0, 0, 100}, 96},    // plain Xvfb: a physical size only chooses whole multiples
      {{0, 0, 110, 0}, 96},
      {{0, 0, 0, 175}, 192},
      {{0, 0, 0, 290}, 288},
      {{0, 120, 144, 192}, 120},   // the desktop's scale setting before the hardware
      {{192, 120, 144, 96}, 192},  // the override before everything
      {{0, 0, 0, 20}, 0},          // a screen claiming 20 dpi is a wrong size in millimetres
      {{0, 5000, 0, 96}, 96},      // an absurd Xft.dpi falls through to the next source
      {{-1, 0, 0, 96}, 96},
      {{48, 0, 0, 0}, 48},
      {{960, 0, 0, 0}, 960},
      {{961, 0, 0, 0}, 0},
      // A Wayland output's scale is the compositor's setting: 96 a step, before the hardware.
      {{0, 0, 0, 0, 2}, 192},
      {{0, 0, 192, 0, 1}, 96},
      {{0, 0, 0, 0, 3}, 288},
      {{144, 0, 0, 0, 2}, 144},
      {{0, 0, 0, 0, 11}, 0},  // beyond any display
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseDpi(c.sources), c.expected)
        << c.sources.envOverride << " " << c.sources.xftDpi << " " << c.sources.sdlDpi << " " << c.sources.screenDpi
        << " " << c.sources.outputScale;
}

TEST(DisplayDpi, ReadsXftDpiFromResources) {
  struct Case {
    const char* resources;
    int expected;
  } cases[] = {
      {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
      {"Xft.dpi: 120", 120},                   // last line without a newline
      {"Xft.dpi:\t143.9\n", 144},              // fractional figures round
      {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192},  // the last setting wins
      {"Xcursor.size:\t48\n", 0},
      {"", 0},
      {"Xft.dpi:\n", 0},
      {"Xft.dpi:\tlarge\n", 0},
      {"Xft.dpi:\t192px\n", 0},
      {"Xft.dpi:\t-192\n", 0},
      {"Xft.dpi:\t1e300\n", 0},
      {"Xft.dpix:\t192\n", 0},  // another resource's name
      {"*dpi:\t192\n", 0},
      {"Xft.dpi:\t192\r\n", 192},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseXftDpi(c.resources), c.expected) << c.resources;
}

TEST(DisplayDpi, OverrideText) {
  EXPECT_EQ(ParseDpi("192"), 192);
  EXPECT_EQ(ParseDpi(" 144 "), 144);
  EXPECT_EQ(ParseDpi(""), 0);
  EXPECT_EQ(ParseDpi("0"), 0);
  EXPECT_EQ(ParseDpi("nan"), 0);
  EXPECT_EQ(ParseDpi("inf"), 0);
  EXPECT_EQ(ParseDpi(std::string(100, '9')), 0);
}
