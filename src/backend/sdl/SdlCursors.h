// Pointers that SDL's X11 cursors lack: the diagonal double arrows of window corners.
#pragma once

#include <string>
#include <vector>

struct SDL_Cursor;

namespace backend {

// The diagonal double arrow, one string a row: 'X' black, 'o' its white outline, '.' clear.
// Pointing to the top-left and bottom-right corners, or (nwse false) to the other two.
std::vector<std::string> DiagonalArrowPicture(bool nwse);

// The arrow as a cursor whose hot spot is its middle; null when SDL cannot make it.
SDL_Cursor* CreateDiagonalArrowCursor(bool nwse);

}  // namespace backend
