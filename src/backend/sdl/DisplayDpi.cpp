// The display's density: Xft.dpi, SDL's figure, the X screen's size, or an override.
#include "backend/sdl/DisplayDpi.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#ifdef LUMORA_HAVE_XCB
#include <xcb/xcb.h>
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

#ifdef LUMORA_HAVE_XCB
namespace {

// Xft.dpi from the RESOURCE_MANAGER property of the first screen's root (where xrdb puts
// it, and where Xlib reads it from), and the default screen's size in millimetres.
void ReadX11Density(TDpiSources& s) {
  int screenNumber = 0;
  std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> c(xcb_connect(nullptr, &screenNumber), xcb_disconnect);
  if (!c || xcb_connection_has_error(c.get())) return;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
  if (screens.rem <= 0) return;
  const xcb_window_t firstRoot = screens.data->root;
  // Asked before the screen's size is worked out, so the answer is on its way meanwhile.
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(c.get(), 0, firstRoot, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 100000000);
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem > 0 && screens.data->height_in_millimeters > 0)
    s.screenDpi = Rounded(screens.data->height_in_pixels * 25.4 / screens.data->height_in_millimeters);
  std::unique_ptr<xcb_get_property_reply_t, void (*)(void*)> reply(xcb_get_property_reply(c.get(), cookie, nullptr),
                                                                   std::free);
  if (reply && reply->type == XCB_ATOM_STRING && reply->format == 8) {
    const int length = xcb_get_property_value_length(reply.get());
    if (length > 0)
      s.xftDpi = ParseXftDpi(std::string_view(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                              static_cast<std::size_t>(length)));
  }
}

}  // namespace
#endif

TDpiSources QueryDpiSources() {
  TDpiSources s;
  if (const char* value = std::getenv("LUMORA_DPI")) s.envOverride = ParseDpi(value);
  float ddpi = 0, hdpi = 0, vdpi = 0;
  if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0) s.sdlDpi = Rounded(vdpi);
#ifdef LUMORA_HAVE_XCB
  // Only when SDL itself talks to X; a separate short connection keeps SDL's untouched.
  // Plain XCB: the connection's set-up block already holds the screens' sizes, so the
  // resources are the one request; an Xlib display would add its extension handshakes
  // (big requests, the keyboard) on the way to the first frame.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string_view(driver) == "x11") ReadX11Density(s);
#endif
  return s;
}

}  // namespace backend
