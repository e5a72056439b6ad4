// Which window system the viewer talks to, and why it found none.
#pragma once

#include <string>
#include <vector>

namespace backend {

// The environment variables that say where the desktop's displays are; empty when unset.
struct TDisplayEnvironment {
  std::string videoDriver;     // SDL_VIDEODRIVER: the user's own choice, taken as it is
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string waylandSocket;   // WAYLAND_SOCKET: a connection handed over by a parent
  std::string runtimeDir;      // XDG_RUNTIME_DIR, where Wayland sockets live
  std::string sessionType;     // XDG_SESSION_TYPE
};

TDisplayEnvironment ReadDisplayEnvironment();

// SDL's drivers worth trying, best first ("wayland", "x11"). A Wayland session offers X
// too (through its X server), so it is asked for Wayland first; elsewhere X comes first.
// Only window systems: SDL's off-screen driver would run on with no window at all.
std::vector<std::string> CandidateDrivers(const TDisplayEnvironment& env);

// One line saying why no display could be opened after trying `tried` (empty when there
// was nothing to try).
std::string NoDisplayReason(const TDisplayEnvironment& env, const std::vector<std::string>& tried);

}  // namespace backend
