// The display's density: where a Linux desktop publishes it, and which source wins.
#pragma once

#include <string>
#include <string_view>

namespace backend {

// What each source reported; 0 where it reported nothing.
struct TDpiSources {
  int envOverride = 0;  // LUMORA_DPI
  int xftDpi = 0;     // Xft.dpi in the root window's RESOURCE_MANAGER
  int sdlDpi = 0;     // SDL_GetDisplayDPI (the output's physical size)
  int screenDpi = 0;  // the X screen's size in millimetres
};

// Below or above these a figure is taken for a fault of the source, not a display.
constexpr int kMinDpi = 48;
constexpr int kMaxDpi = 960;

// The first usable figure of override, Xft.dpi, SDL, X screen; 0 when none is (the
// library then takes 96). Xft.dpi comes before the physical size because it is the
// figure the user chose in the desktop's scale setting.
int ChooseDpi(const TDpiSources& sources);

// The Xft.dpi figure of an X resource database text ("Xft.dpi:\t192\n..."), rounded;
// 0 when absent or not a number.
int ParseXftDpi(std::string_view resources);

// A density given as text (the override's value), rounded; 0 when not a positive number.
int ParseDpi(std::string_view text);

// Reads every source from the running display (X11 when built with it) and the environment.
TDpiSources QueryDpiSources();

}  // namespace backend
