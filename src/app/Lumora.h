// The program body: the application's settings, the creation of both windows and the message loop.
#pragma once

#include <memory>

#include "vcl/Backend.h"

// Runs the viewer on a backend until its main window closes; the exit code, always 0.
// showCommand is the start show command (1 normal, 3 maximized, 7 minimized).
int Lumora(std::unique_ptr<vcl::TBackend> backend, int showCommand);
