#pragma once
// What a person at an X desktop has beside the program: a window manager (openbox) on the
// test's own X server, the desktop's command-line tools (xdotool, wmctrl), and another
// program's window that counts the keys it is given.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>

#include "support/x11/XServer.h"

namespace testing_support {

// Whether the program is on the PATH (scripts/deps installs xdotool, wmctrl and openbox).
bool ToolInstalled(const std::string& name);

// Runs a tool's command line on the X server that DISPLAY names, its output dropped; its
// exit code.
int RunTool(const std::string& commandLine);
// The same, with its standard output.
std::string ToolOutput(const std::string& commandLine);

// openbox on the server, from the constructor (which waits until it manages the screen and
// shows the windows that ask to be shown) to the destructor.
class Openbox {
 public:
  explicit Openbox(const XServer& server);
  ~Openbox();
  Openbox(const Openbox&) = delete;
  Openbox& operator=(const Openbox&) = delete;
  bool Running() const { return m_running; }

 private:
  pid_t m_pid = -1;
  bool m_running = false;
};

// Whether the window is mapped and all its ancestors too.
bool Viewable(Display* display, ::Window window);
// Whether the window's _NET_WM_STATE holds the state (for example "_NET_WM_STATE_FULLSCREEN").
bool HasWindowState(Display* display, ::Window window, const char* state);

// Another program's window, 100 x 100 at the screen's corner, made on the server's connection,
// that takes the keys sent to it.
class KeyCounter {
 public:
  explicit KeyCounter(Display* display);
  ~KeyCounter();
  KeyCounter(const KeyCounter&) = delete;
  KeyCounter& operator=(const KeyCounter&) = delete;
  ::Window Window() const { return m_window; }
  // The key presses the window has got since the last call.
  int Presses();

 private:
  Display* m_display;
  ::Window m_window;
};

}  // namespace testing_support
