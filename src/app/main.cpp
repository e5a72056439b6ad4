// The viewer on the desktop: SDL windows, the machine's drives, the desktop's shell and help engine.
#include <cstdio>

#include "app/Lumora.h"
#include "backend/sdl/SdlBackend.h"
#include "rtl/SysUtils.h"
#include "win/WinShell.h"

int main() {
  // Arguments are ignored; a desktop gives no show command.
  std::unique_ptr<vcl::TBackend> backend;
  try {
    backend = backend::CreateSdlBackend();
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "lumora: %s\n", e.Message().c_str());
    return 1;
  }
  return Lumora(std::move(backend), SW_SHOWNORMAL);
}
