#pragma once
// The kiosk's keyboard on X: an active grab of the whole keyboard for the window, which holds
// whatever window has the focus, so that no key reaches another window, also in the moment
// another one takes the focus. SDL's own grab follows the focus: it lets the keyboard go at
// every loss of the focus, before it hears of it. So the hold is a client of the X server of
// its own, on a thread of its own: SDL's calls cannot let its grab go. It hands every key it
// gets on to the window as the X server's event, where SDL reads it as always; it takes the
// focus back the moment another window takes it, and the keyboard again whenever the window
// is mapped again. It makes no SDL call.
#include <SDL.h>

#include <thread>

namespace platform {

class KeyboardHold {
 public:
  // Holds the keyboard for the window when it is on the x11 driver; else does nothing.
  explicit KeyboardHold(SDL_Window* window);
  ~KeyboardHold();
  KeyboardHold(const KeyboardHold&) = delete;
  KeyboardHold& operator=(const KeyboardHold&) = delete;

  // Whether the window is on X, where the hold works.
  bool OnX() const { return m_display != nullptr; }

 private:
  void Run();
  bool Take();
  void OnEvent(void* event);

  void* m_display = nullptr;  // the hold's own X connection, Display*
  unsigned long m_window = 0;
  int m_stop[2] = {-1, -1};  // a pipe: written to end the thread
  std::thread m_thread;
};

}  // namespace platform
