// What the program lends the accessibility module, and the module's entry points. Neither side
// knows the other's libraries: the module holds ATK and GLib, the program the components.
#pragma once

#include <functional>

#include "vcl/Accessible.h"
#include "vcl/Application.h"

namespace a11y {

struct THost {
  static constexpr int kVersion = 2;
  int version = kVersion;
  vcl::TAccessible* root = nullptr;
  // The observer told of nodes that go (null: none).
  void (*setObserver)(vcl::TAccObserver* observer) = nullptr;
  // Work the message loop waits for and runs (null: none).
  void (*setLoopSource)(vcl::TLoopSource* source) = nullptr;
  // Runs body from the message loop once the current event is handled, with failures
  // shown as the program shows its own.
  void (*queueCall)(std::function<void()> body) = nullptr;
  // Sees each key before the windows do; true keeps it from them (null: none).
  void (*setKeySnooper)(std::function<bool(const vcl::TBackendEvent& event)> snooper) = nullptr;
};

// The module's entry points, by these names.
using TModuleStart = bool (*)(const THost* host);
using TModuleStop = void (*)();
inline constexpr const char* kModuleStart = "LumoraAccessibilityStart";
inline constexpr const char* kModuleStop = "LumoraAccessibilityStop";

}  // namespace a11y
