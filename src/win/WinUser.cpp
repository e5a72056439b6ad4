// The window calls of the lower layers, passed up to whoever installed them.
#include "win/WinUser.h"

#include <cstdio>
#include <mutex>

namespace win {

namespace {

// Holds the installed callbacks and routes error boxes and window rectangle queries to them.
// ErrorBox and GetWindowRect copy the callback under the mutex and run it after release, so a
// callback may itself use these functions without deadlock.
struct Calls {
  std::mutex mutex;
  WindowCalls calls;
};

Calls& State() {
  static Calls state;
  return state;
}

}  // namespace

void SetWindowCalls(WindowCalls calls) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.calls = std::move(calls);
}

void ErrorBox(HWND owner, const std::string& text, const std::string& caption) {
  std::function<void(HWND, const std::string&, const std::string&)> box;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    box = s.calls.errorBox;
  }
  if (box) box(owner, text, caption);
  else std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace win

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  std::function<bool(HWND, RECT&)> query;
  {
    auto& s = win::State();
    std::lock_guard lock(s.mutex);
    query = s.calls.windowRect;
  }
  RECT r;
  // The query fills a local, so the caller's rect stays untouched on failure.
  if (!rect || !hwnd || !query || !query(hwnd, r)) return FALSE;
  *rect = r;
  return TRUE;
}
