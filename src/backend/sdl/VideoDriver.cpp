// Which window system the viewer talks to, and why it found none.
#include "backend/sdl/VideoDriver.h"

#include <algorithm>
#include <cstdlib>

namespace backend {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool Tried(const std::vector<std::string>& tried, const char* driver) {
  return std::find(tried.begin(), tried.end(), driver) != tried.end();
}

// The socket libwayland connects to: WAYLAND_DISPLAY, or its default name.
std::string WaylandName(const TDisplayEnvironment& env) {
  return env.waylandDisplay.empty() ? "wayland-0" : env.waylandDisplay;
}

}  // namespace

TDisplayEnvironment ReadDisplayEnvironment() {
  return {Env("SDL_VIDEODRIVER"), Env("DISPLAY"),         Env("WAYLAND_DISPLAY"),
          Env("WAYLAND_SOCKET"),  Env("XDG_RUNTIME_DIR"), Env("XDG_SESSION_TYPE")};
}

std::vector<std::string> CandidateDrivers(const TDisplayEnvironment& env) {
  // A relative socket name is looked for in XDG_RUNTIME_DIR; without it libwayland
  // cannot connect (and says so on standard error itself), so it is not asked.
  const bool wayland = !env.waylandSocket.empty() || env.waylandDisplay.starts_with('/') || !env.runtimeDir.empty();
  const bool x11 = !env.display.empty();
  const bool waylandSession = !env.waylandSocket.empty() || !env.waylandDisplay.empty() || env.sessionType == "wayland";
  std::vector<std::string> drivers;
  if (wayland && waylandSession) drivers.push_back("wayland");
  if (x11) drivers.push_back("x11");
  if (wayland && !waylandSession) drivers.push_back("wayland");
  return drivers;
}

std::string NoDisplayReason(const TDisplayEnvironment& env, const std::vector<std::string>& tried) {
  std::string x11 = Tried(tried, "x11") ? "no X server answers at DISPLAY \"" + env.display + "\""
                                        : std::string("DISPLAY is not set");
  std::string wayland;
  if (Tried(tried, "wayland"))
    wayland = env.waylandSocket.empty() ? "no Wayland compositor answers at \"" + WaylandName(env) + "\""
                                        : std::string("the Wayland connection in WAYLAND_SOCKET does not answer");
  else if (env.waylandDisplay.empty()) wayland = "WAYLAND_DISPLAY is not set";
  else wayland = "WAYLAND_DISPLAY \"" + env.waylandDisplay + "\" cannot be found without XDG_RUNTIME_DIR";
  return "Cannot open a display: " + x11 + ", and " + wayland;
}

}  // namespace backend
