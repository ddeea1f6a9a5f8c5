#include "device/sdl/XPlace.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform {

bool XWindowPlace(SDL_Window* window, SDL_Rect* place) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  ::Window child = 0;
  int x = 0, y = 0;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) ||
      !XTranslateCoordinates(display, info.info.x11.window, attributes.root, 0, 0, &x, &y, &child))
    return false;
  *place = SDL_Rect{x, y, attributes.width, attributes.height};
  return true;
}

}  // namespace platform
