// lumora-popup-probe: a window and pop-ups of the real window system, for end-to-end tests
// of the backend's pop-ups (tests/e2e/test_wayland.sh).
//
// Opens a 250 x 300 grey window with a navy bar at the top, then reads commands, one a
// line, from standard input:
//   menu      a yellow 150 x 200 menu below the owner's rectangle 20,40 - 80,58
//   submenu   a cyan 150 x 100 menu below 166,60 - 170,78, on the menu's right edge,
//             so it stands out of the owner
//   tip       a magenta 60 x 20 tip below 100,100 - 102,102
//   capture   the owner holds the mouse from now on
//   hide-menu hides the menu (and with it the submenu)
//   quit
// and writes what happens to standard output, one line each: "owner ID", "shown NAME ID
// X Y" (the pop-up's origin in the owner's coordinates), "down ID X Y", "key ID VK",
// "hidden NAME".
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "backend/sdl/SdlBackend.h"
#include "rtl/SysUtils.h"
#include "vcl/Backend.h"

namespace {

void Fill(gdi::Dib& pixels, std::uint32_t colour) {
  for (int y = 0; y < pixels.Height(); ++y)
    for (int x = 0; x < pixels.Width(); ++x) pixels.Row(y)[x] = colour;
}

struct TShown {
  std::unique_ptr<vcl::TPopupSurface> popup;
  std::uint32_t colour;
};

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::unique_ptr<vcl::TBackend> backend;
  try {
    backend = backend::CreateSdlBackend();
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "lumora-popup-probe: %s\n", e.Message().c_str());
    return 1;
  }
  auto owner = backend->CreateSurface(250, 300);
  owner->SetTitle("Pop-up probe");
  Fill(owner->Pixels(), 0xFFC0C0C0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < owner->Pixels().Width(); ++x) owner->Pixels().Row(y)[x] = 0xFF000080;
  owner->Show(vcl::scNormal);
  std::printf("owner %u\n", owner->Id());

  std::map<std::string, TShown> shown;
  auto show = [&](const std::string& name, vcl::TPopupKind kind, RECT anchor, int w, int h, std::uint32_t colour) {
    TShown& s = shown[name];
    if (!s.popup) s.popup = backend->CreatePopup(*owner, kind);
    s.colour = colour;
    s.popup->Place(anchor, w, h);
    Fill(s.popup->Pixels(), colour);
    s.popup->Show();
    POINT o = s.popup->Origin();
    std::printf("shown %s %u %ld %ld\n", name.c_str(), s.popup->Id(), static_cast<long>(o.x), static_cast<long>(o.y));
  };

  std::string line;
  for (;;) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, 0) > 0) {
      char buffer[256];
      ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
      for (std::size_t eol; (eol = line.find('\n')) != std::string::npos;) {
        std::string command = line.substr(0, eol);
        line.erase(0, eol + 1);
        if (command == "menu") show("menu", vcl::TPopupKind::Menu, {20, 40, 80, 58}, 150, 200, 0xFFFFFF00);
        else if (command == "submenu") show("submenu", vcl::TPopupKind::Menu, {166, 60, 170, 78}, 150, 100, 0xFF00FFFF);
        else if (command == "tip") show("tip", vcl::TPopupKind::Tip, {100, 100, 102, 102}, 60, 20, 0xFFFF00FF);
        else if (command == "capture") {
          owner->CaptureMouse(true);
          std::printf("captured\n");
        } else if (command == "hide-menu" && shown.count("menu")) {
          shown["menu"].popup->Hide();
          std::printf("hidden menu\n");
        } else if (command == "quit") return 0;
      }
    }
    vcl::TBackendEvent e;
    if (!backend->WaitEvent(e, 20)) continue;
    switch (e.kind) {
      case vcl::TEventKind::MouseDown: std::printf("down %u %d %d\n", e.surface, e.x, e.y); break;
      case vcl::TEventKind::KeyDown: std::printf("key %u %d\n", e.surface, e.key); break;
      case vcl::TEventKind::Close: return 0;
      case vcl::TEventKind::Expose:
        if (e.surface == owner->Id()) owner->Present({0, 0, owner->Pixels().Width(), owner->Pixels().Height()});
        for (auto& [name, s] : shown)
          if (s.popup->Id() == e.surface)
            s.popup->Present({0, 0, s.popup->Pixels().Width(), s.popup->Pixels().Height()});
        break;
      default: break;
    }
  }
  return 0;
}
