#pragma once
// An X server of the test's own: Xvfb on a display number it finds free itself, started by the
// test's fixture and stopped with it, so that tests in parallel never share a screen. The
// process's DISPLAY names it meanwhile, and SDL is set to use it with its software renderer and
// no sound (SDL_VIDEODRIVER, SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION, SDL_AUDIODRIVER; a
// test of sound sets its own).
// With it come what the tests of a real window do to it: input through XTest, the screen read
// back, and the window manager's close request.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class XServer {
 public:
  // Whether Xvfb is installed (scripts/deps installs it).
  static bool Installed();

  // A screen of width x height pixels, 24 bits deep.
  XServer(int width, int height);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Whether the server runs and the test's own connection to it is open; else why not.
  bool Running() const { return m_display != nullptr; }
  const std::string& Failure() const { return m_failure; }
  Display* Connection() const { return m_display; }

  // The top-level windows that are mapped, bottom first.
  std::vector<::Window> MappedWindows() const;
  std::string WindowName(::Window window) const;
  // The window's place on the screen.
  bool WindowArea(::Window window, int* x, int* y, int* width, int* height) const;

  // XTest: the pointer to a screen point, the left button, a key by its key symbol.
  void MovePointer(int x, int y);
  void Button(bool down);
  void Click(int x, int y);
  void Key(unsigned long keySymbol, bool down);
  // Asks the window to close as a window manager does (WM_DELETE_WINDOW).
  void RequestClose(::Window window);
  // Whether a client other than this one holds the keyboard grabbed.
  bool KeyboardGrabbedElsewhere();
  // A window property of 32-bit items (_NET_WM_ICON, ...); empty when the window has none.
  std::vector<unsigned long> CardinalProperty(::Window window, const char* name) const;
  // The screen's pixels in the area as XRGB8888 words, row after row.
  std::vector<uint32_t> ScreenPixels(int x, int y, int width, int height) const;

 private:
  void SetVariable(const char* name, const std::string& value);

  pid_t m_server = -1;
  std::string m_name;
  // The variables set, with the values they had before.
  std::vector<std::pair<std::string, std::optional<std::string>>> m_variables;
  Display* m_display = nullptr;
  std::string m_failure;
};

}  // namespace testing_support
