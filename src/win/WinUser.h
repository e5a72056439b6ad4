// The few window calls the layers below the component library make, answered by it once it runs.
#pragma once

#include <functional>
#include <string>

#include "win/WinDef.h"

namespace win {

struct WindowCalls {
  // The window's outer rectangle on the screen; false for a window that does not show.
  std::function<bool(HWND hwnd, RECT& rect)> windowRect;
  // A message box with a stop sign and an OK button, owned by owner.
  std::function<void(HWND owner, const std::string& text, const std::string& caption)> errorBox;
};

// Installed by the component library when it starts, taken away when it ends.
void SetWindowCalls(WindowCalls calls);

// The box, or a line on standard error while no component library runs.
void ErrorBox(HWND owner, const std::string& text, const std::string& caption);

}  // namespace win

// FALSE for a window the component library does not know or that does not show.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
