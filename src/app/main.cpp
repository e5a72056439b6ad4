// The viewer on the desktop: SDL windows, the machine's drives, the desktop's shell and help engine.
#include <cstdio>
#include <cstdlib>

#include "a11y/Accessibility.h"
#include "app/Lumora.h"
#include "backend/sdl/SdlBackend.h"
#include "rtl/SysUtils.h"
#include "vcl/Application.h"
#include "win/DriveTable.h"
#include "win/WinShell.h"

int main() {
  // Test hook: a mount table of the test's own stands in for the machine's (docs/drives.md).
  if (const char* table = std::getenv("LUMORA_MOUNT_TABLE"); table && *table) {
    const char* sys = std::getenv("LUMORA_SYSFS");
    win::DriveTable::UseMountTable(table, sys && *sys ? sys : "/sys");
  }
  // Arguments are ignored; a desktop gives no show command.
  std::unique_ptr<vcl::TBackend> backend;
  try {
    backend = backend::CreateSdlBackend();
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "lumora: %s\n", e.Message().c_str());
    return 1;
  }
  // Screen readers see the windows when the desktop asks for it.
  vcl::SetApplicationHooks(a11y::StartAccessibility, a11y::StopAccessibility);
  return Lumora(std::move(backend), SW_SHOWNORMAL);
}
