// The SDL2 backend: real top-level windows drawn from our pixel buffers, keyboard, mouse and cursors.
#pragma once

#include <memory>

#include "vcl/Backend.h"

namespace backend {

// Initialises only SDL's video subsystem, with no GL context; throws rtl::Exception
// with SDL's message when no display can be opened.
std::unique_ptr<vcl::TBackend> CreateSdlBackend();

// Win32 virtual-key code for an SDL key symbol (0 when it has none).
int VirtualKeyFromSdl(int sdlKeycode);

}  // namespace backend
