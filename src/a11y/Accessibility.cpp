// Opening the accessibility module: after the first frame, and only where a desktop could ask for it.
#include "a11y/Accessibility.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "a11y/Host.h"

namespace a11y {

namespace {

void* module = nullptr;
TModuleStop moduleStop = nullptr;

// A session bus to ask, without making D-Bus start one (which forks the program).
bool SessionBusLikely() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return std::string(address) != "disabled:";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

std::string ProgramFolder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string p(path, static_cast<std::size_t>(n));
  return p.substr(0, p.rfind('/'));
}

void Open() {
  if (module) return;
  // Beside the program in a build tree; where the installation puts it otherwise.
  const std::string folder = ProgramFolder();
  for (const std::string& path :
       {folder + "/lumora-a11y.so", folder + "/../" LUMORA_A11Y_MODULE_DIR "/lumora-a11y.so"}) {
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module) break;
  }
  // Without it the program runs as before, unseen by screen readers.
  if (!module) return;
  auto start = reinterpret_cast<TModuleStart>(dlsym(module, kModuleStart));
  moduleStop = reinterpret_cast<TModuleStop>(dlsym(module, kModuleStop));
  static THost host;
  host.root = vcl::AccessibleRoot();
  host.setObserver = vcl::SetAccObserver;
  host.setLoopSource = [](vcl::TLoopSource* source) {
    if (vcl::Application) vcl::Application->SetLoopSource(source);
  };
  host.queueCall = [](std::function<void()> body) {
    if (vcl::Application) vcl::Application->QueueCall(std::move(body));
  };
  host.setKeySnooper = [](std::function<bool(const vcl::TBackendEvent&)> snooper) {
    if (vcl::Application) vcl::Application->SetKeySnooper(std::move(snooper));
  };
  if (!start || !moduleStop || !start(&host)) moduleStop = nullptr;
}

}  // namespace

void StartAccessibility() {
  if (!vcl::Application || module) return;
  if (const char* off = std::getenv("NO_AT_BRIDGE"); off && std::atoi(off) == 1) return;
  const char* address = std::getenv("AT_SPI_BUS_ADDRESS");
  // No session bus and no accessibility bus named: no desktop to ask, and nothing runs.
  if (!(address && *address) && !SessionBusLikely()) return;
  // Queued calls run once the loop turns, after the main window's first frame.
  vcl::Application->QueueCall(Open);
}

void StopAccessibility() {
  // The module stays loaded: GLib keeps the types it registered.
  if (moduleStop) moduleStop();
  moduleStop = nullptr;
}

}  // namespace a11y
