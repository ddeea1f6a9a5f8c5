#pragma once
// The kiosk's keyboard on X: an active grab of the whole keyboard for the window, which holds
// whatever window has the focus, so that no key reaches another window even in the moment
// another one takes the focus. SDL's own grab follows the focus: it lets the keyboard go at
// every change of the focus (its own grab or not), and it hears of a lost focus only a moment
// later. So the hold takes the keyboard again after each of SDL's focus changes, and it takes
// the focus back as soon as the X server reports it lost. Window thread only: it uses SDL's
// own connection to the X server.
#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

class KeyboardHold {
 public:
  // Holds nothing until Take; does nothing at all unless the window is on the x11 driver, and
  // then has SDL hand on the X server's own events (SDL_SYSWMEVENT).
  explicit KeyboardHold(SDL_Window* window);
  ~KeyboardHold();
  KeyboardHold(const KeyboardHold&) = delete;
  KeyboardHold& operator=(const KeyboardHold&) = delete;

  // Whether the window is on X, where the hold works.
  bool OnX() const { return m_display != nullptr; }
  // Takes the keyboard (again: SDL may have let it go); true when held. Fails while the
  // window is not viewable or another client holds the keyboard.
  bool Take();
  // The window was unmapped: the X server has let the grab go.
  void Lost() { m_held = false; }
  bool Held() const { return m_held; }
  // One of the X server's events: when another window took the focus, takes it back and
  // takes the keyboard again.
  void OnSystemEvent(const SDL_SysWMmsg& message);

 private:
  void* m_display = nullptr;  // the X connection, Display*
  unsigned long m_window = 0;
  bool m_held = false;
};

}  // namespace platform
