#include "device/sdl/KeyboardHold.h"

#include <X11/Xlib.h>

namespace platform {

KeyboardHold::KeyboardHold(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  m_display = info.info.x11.display;
  m_window = info.info.x11.window;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

KeyboardHold::~KeyboardHold() {
  if (!m_display) return;
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  if (!m_held) return;
  Display* display = static_cast<Display*>(m_display);
  XUngrabKeyboard(display, CurrentTime);
  XFlush(display);
}

bool KeyboardHold::Take() {
  if (!m_display) return false;
  // The window's own keys still come as its own (owner events); every other key comes to it.
  m_held = XGrabKeyboard(static_cast<Display*>(m_display), m_window, True, GrabModeAsync,
                         GrabModeAsync, CurrentTime) == GrabSuccess;
  return m_held;
}

void KeyboardHold::OnSystemEvent(const SDL_SysWMmsg& message) {
  if (!m_display || message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message.msg.x11.event;
  if (event.type != FocusOut || event.xfocus.window != m_window) return;
  // The focus moving in and out of the window itself, or the notices of a grab, are no loss.
  if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab ||
      event.xfocus.detail == NotifyInferior || event.xfocus.detail == NotifyPointer)
    return;
  Display* display = static_cast<Display*>(m_display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, m_window, &attributes) ||
      attributes.map_state != IsViewable)
    return;
  XSetInputFocus(display, m_window, RevertToParent, CurrentTime);
  Take();
}

}  // namespace platform
