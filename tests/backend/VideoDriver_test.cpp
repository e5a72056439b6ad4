// Which window systems the viewer asks SDL for, in which order, and what it says without one.
#include <gtest/gtest.h>

#include "backend/sdl/VideoDriver.h"

using backend::CandidateDrivers;
using backend::NoDisplayReason;
using backend::TDisplayEnvironment;

namespace {

// Feeds hand-built environments, not the process's own variables, to two functions.
// CandidateDrivers turns one into an ordered list of SDL driver names; NoDisplayReason turns one,
// with the drivers already tried, into a single error text. Env builds the input of both tables
// and leaves the session type and the handed-over socket empty unless a row is about them.
TDisplayEnvironment Env(std::string display, std::string waylandDisplay, std::string runtimeDir,
                        std::string sessionType = "", std::string waylandSocket = "") {
  TDisplayEnvironment env;
  env.display = std::move(display);
  env.waylandDisplay = std::move(waylandDisplay);
  env.runtimeDir = std::move(runtimeDir);
  env.sessionType = std::move(sessionType);
  env.waylandSocket = std::move(waylandSocket);
  return env;
}

}  // namespace

TEST(VideoDriver, WaylandSessionsAskForWaylandFirst) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    TDisplayEnvironment env;
    // Vectors compare in order, so {"x11", "wayland"} is a different answer from {"wayland",
    // "x11"}. An empty list means there is nothing to try.
    V expected;
  } cases[] = {
      {"a Wayland session with its X server", Env(":0", "wayland-0", "/run/user/1000"), V{"wayland", "x11"}},
      {"an X session", Env(":0", "", "/run/user/1000"), V{"x11", "wayland"}},
      {"X without a runtime folder", Env(":0", "", ""), V{"x11"}},
      {"Wayland without X", Env("", "wayland-1", "/run/user/1000"), V{"wayland"}},
      {"a session that says it is Wayland", Env(":0", "", "/run/user/1000", "wayland"), V{"wayland", "x11"}},
      {"a session that says it is X", Env(":0", "", "/run/user/1000", "x11"), V{"x11", "wayland"}},
      {"a socket path needs no runtime folder", Env("", "/tmp/compositor", ""), V{"wayland"}},
      {"a socket name does", Env("", "wayland-1", ""), V{}},
      {"a connection handed over", Env(":0", "", "", "", "5"), V{"wayland", "x11"}},
      {"nothing at all", Env("", "", ""), V{}},
  };
  for (const Case& c : cases) EXPECT_EQ(CandidateDrivers(c.env), c.expected) << c.what;
}

TEST(VideoDriver, SaysWhatWasMissingOrSilent) {
  struct Case {
    TDisplayEnvironment env;
    // What was attempted comes separately from the environment. With a runtime folder and no
    // WAYLAND_DISPLAY, a tried "wayland" is reported under the name "wayland-0"; with "w-1" and no
    // folder nothing was tried, and the text names XDG_RUNTIME_DIR instead.
    std::vector<std::string> tried;
    // The X half comes first whatever the order of the attempts: {"wayland", "x11"} still starts
    // with DISPLAY.
    const char* expected;
  } cases[] = {
      {Env("", "", ""), {}, "Cannot open a display: DISPLAY is not set, and WAYLAND_DISPLAY is not set"},
      {Env(":3", "", ""),
       {"x11"},
       "Cannot open a display: no X server answers at DISPLAY \":3\", and WAYLAND_DISPLAY is not set"},
      {Env("", "", "/run/user/7"),
       {"wayland"},
       "Cannot open a display: DISPLAY is not set, and no Wayland compositor answers at \"wayland-0\""},
      {Env(":3", "w-1", "/run/user/7"),
       {"wayland", "x11"},
       "Cannot open a display: no X server answers at DISPLAY \":3\", and no Wayland compositor answers at \"w-1\""},
      {Env("", "w-1", ""),
       {},
       "Cannot open a display: DISPLAY is not set, and WAYLAND_DISPLAY \"w-1\" cannot be found without "
       "XDG_RUNTIME_DIR"},
      {Env("", "", "", "", "5"),
       {"wayland"},
       "Cannot open a display: DISPLAY is not set, and the Wayland connection in WAYLAND_SOCKET does not answer"},
  };
  for (const Case& c : cases) EXPECT_EQ(NoDisplayReason(c.env, c.tried), c.expected);
}
