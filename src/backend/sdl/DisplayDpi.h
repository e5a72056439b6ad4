// The display's density: where a Linux desktop publishes it, and which source wins.
#pragma once

#include <string>
#include <string_view>

namespace backend {

// What each source reported; 0 where it reported nothing.
struct TDpiSources {
  int envOverride = 0;  // LUMORA_DPI
  int xftDpi = 0;       // Xft.dpi in the root window's RESOURCE_MANAGER
  int sdlDpi = 0;       // SDL_GetDisplayDPI (the output's physical size)
  int screenDpi = 0;    // the X screen's size in millimetres
  int outputScale = 0;  // the Wayland output's scale, a whole number (1 on an ordinary screen)
};

// Below or above these a figure is taken for a fault of the source, not a display.
constexpr int kMinDpi = 48;
constexpr int kMaxDpi = 960;

// The first usable figure of override, Xft.dpi, Wayland output scale (96 a step), SDL,
// X screen; 0 when none is (the library then takes 96). Xft.dpi and the output's scale
// come before the physical size because they are what the user chose in the desktop's
// scale setting.
int ChooseDpi(const TDpiSources& sources);

// The Xft.dpi figure of an X resource database text ("Xft.dpi:\t192\n..."), rounded;
// 0 when absent or not a number.
int ParseXftDpi(std::string_view resources);

// A density given as text (the override's value), rounded; 0 when not a positive number.
int ParseDpi(std::string_view text);

// Reads every source from the running display (X11 when built with it) and the environment;
// the output scale is the backend's to fill in, from its Wayland windows.
TDpiSources QueryDpiSources();

}  // namespace backend
