// The display's density: Xft.dpi, SDL's figure, the X screen's size, or an override.
#include "backend/sdl/DisplayDpi.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#ifdef LUMORA_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace backend {

namespace {

bool Usable(int dpi) { return dpi >= kMinDpi && dpi <= kMaxDpi; }

int Rounded(double dpi) { return std::isfinite(dpi) && dpi > 0 && dpi < 1e6 ? static_cast<int>(dpi + 0.5) : 0; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

int ChooseDpi(const TDpiSources& s) {
  for (int dpi : {s.envOverride, s.xftDpi})
    if (Usable(dpi)) return dpi;
  if (s.outputScale > 0 && Usable(s.outputScale * 96)) return s.outputScale * 96;
  // Figures made from the screen's physical size are rough (plain Xvfb claims 100, many
  // monitors a little over 96), so they only choose a whole multiple of 96: a dense
  // screen doubles crisply, an ordinary one stays at 96. Finer scales are the user's to
  // set, through Xft.dpi.
  for (int dpi : {s.sdlDpi, s.screenDpi})
    if (Usable(dpi)) return std::max(1, static_cast<int>(dpi / 96.0 + 0.25)) * 96;
  return 0;
}

int ParseDpi(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.size() > 32) return 0;
  std::string copy(text);
  char* end = nullptr;
  double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return 0;
  return Rounded(value);
}

int ParseXftDpi(std::string_view resources) {
  // One resource a line, "name:\tvalue"; the last setting of a name wins, as in xrdb.
  int found = 0;
  while (!resources.empty()) {
    std::size_t eol = resources.find('\n');
    std::string_view line = resources.substr(0, eol);
    resources = eol == std::string_view::npos ? std::string_view{} : resources.substr(eol + 1);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || Trim(line.substr(0, colon)) != "Xft.dpi") continue;
    found = ParseDpi(line.substr(colon + 1));
  }
  return found;
}

TDpiSources QueryDpiSources() {
  TDpiSources s;
  if (const char* value = std::getenv("LUMORA_DPI")) s.envOverride = ParseDpi(value);
  float ddpi = 0, hdpi = 0, vdpi = 0;
  if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0) s.sdlDpi = Rounded(vdpi);
#ifdef LUMORA_HAVE_X11
  // Only when SDL itself talks to X; a separate short connection keeps SDL's untouched.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string_view(driver) == "x11") {
    if (Display* display = XOpenDisplay(nullptr)) {
      if (const char* resources = XResourceManagerString(display)) s.xftDpi = ParseXftDpi(resources);
      int screen = DefaultScreen(display);
      int mm = DisplayHeightMM(display, screen);
      if (mm > 0) s.screenDpi = Rounded(DisplayHeight(display, screen) * 25.4 / mm);
      XCloseDisplay(display);
    }
  }
#endif
  return s;
}

}  // namespace backend
