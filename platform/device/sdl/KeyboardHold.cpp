#include "device/sdl/KeyboardHold.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

namespace platform {

KeyboardHold::KeyboardHold(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = XOpenDisplay(XDisplayString(info.info.x11.display));
  if (!display) return;
  if (pipe(m_stop) != 0) {
    XCloseDisplay(display);
    return;
  }
  m_display = display;
  m_window = info.info.x11.window;
  // A held key's repeats come as key presses alone, without a release before each, which
  // SDL could tell from a real release only while both wait in its queue together.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(display, True, &detectable);
  XSelectInput(display, m_window, StructureNotifyMask | FocusChangeMask);
  Take();
  XSync(display, False);
  m_thread = std::thread([this] { Run(); });
}

KeyboardHold::~KeyboardHold() {
  if (!m_display) return;
  const char stop = 0;
  while (write(m_stop[1], &stop, 1) < 0) {
  }
  m_thread.join();
  Display* display = static_cast<Display*>(m_display);
  XUngrabKeyboard(display, CurrentTime);
  XCloseDisplay(display);
  close(m_stop[0]);
  close(m_stop[1]);
}

bool KeyboardHold::Take() {
  // Not the window's own events (owner events off): every key comes to the hold.
  return XGrabKeyboard(static_cast<Display*>(m_display), m_window, False, GrabModeAsync,
                       GrabModeAsync, CurrentTime) == GrabSuccess;
}

void KeyboardHold::Run() {
  Display* display = static_cast<Display*>(m_display);
  pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {m_stop[0], POLLIN, 0}};
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      OnEvent(&event);
    }
    XFlush(display);
    if (poll(waits, 2, -1) < 0) continue;
    if (waits[1].revents) return;
  }
}

void KeyboardHold::OnEvent(void* any) {
  Display* display = static_cast<Display*>(m_display);
  XEvent& event = *static_cast<XEvent*>(any);
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      // To the client that made the window: SDL, which reads it as it reads every key.
      event.xkey.window = m_window;
      XSendEvent(display, m_window, False, NoEventMask, &event);
      break;
    case MapNotify:
      // An unmapped window lost the grab.
      Take();
      break;
    case FocusOut: {
      // The focus moving inside the window, or the notices of a grab, are no loss.
      if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab ||
          event.xfocus.detail == NotifyInferior || event.xfocus.detail == NotifyPointer)
        break;
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, m_window, &attributes) &&
          attributes.map_state == IsViewable) {
        XSetInputFocus(display, m_window, RevertToParent, CurrentTime);
        Take();
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace platform
