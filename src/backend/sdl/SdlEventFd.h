// The descriptor of the display connection a window belongs to.
#pragma once

struct SDL_Window;

namespace backend {

// -1 for a window system whose connection is not known here.
int DisplayFd(SDL_Window* window);

}  // namespace backend
