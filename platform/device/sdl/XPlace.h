#pragma once
// Where the X server has the window now. SDL keeps the place it asked for while it counts
// the window as full screen, whatever the window manager or another client did since.
#include <SDL.h>

namespace platform {

// The window's place on the X screen; false when the window is not on the x11 driver.
bool XWindowPlace(SDL_Window* window, SDL_Rect* place);

}  // namespace platform
