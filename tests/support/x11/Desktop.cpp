#include "support/x11/Desktop.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace testing_support {
namespace {

// Only a broken server or window manager takes this long.
constexpr auto kPatience = std::chrono::seconds(60);
// How long a probe window waits to be shown before it is made again.
constexpr auto kProbePatience = std::chrono::seconds(2);

bool ManagesTheScreen(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &left, &data) ==
                         Success &&
                     count == 1;
  if (data) XFree(data);
  return found;
}

// Whether the window manager shows a new window that asks to be mapped. One that has just
// claimed the screen may still be starting, and a request it gets meanwhile can be lost: so a
// probe that does not show within a while is made again.
bool MapsAWindow(Display* display) {
  const ::Window probe =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XMapWindow(display, probe);
  XSync(display, False);
  const auto limit = std::chrono::steady_clock::now() + kProbePatience;
  bool shown = false;
  while (!(shown = Viewable(display, probe)) && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  XDestroyWindow(display, probe);
  XSync(display, False);
  return shown;
}

}  // namespace

bool ToolInstalled(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

int RunTool(const std::string& commandLine) {
  const int status = std::system((commandLine + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ToolOutput(const std::string& commandLine) {
  std::string output;
  FILE* pipe = popen((commandLine + " 2>/dev/null").c_str(), "r");
  if (!pipe) return output;
  char buffer[256];
  while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
  pclose(pipe);
  return output;
}

Openbox::Openbox(const XServer& server) {
  char name[] = "openbox";
  char* argv[] = {name, nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&m_pid, "openbox", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    m_pid = -1;
    return;
  }
  const auto limit = std::chrono::steady_clock::now() + kPatience;
  Display* display = server.Connection();
  while (!ManagesTheScreen(display) && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Managing the screen is claimed early in its start: it is ready once it shows a window.
  while (!(m_running = ManagesTheScreen(display) && MapsAWindow(display)) &&
         std::chrono::steady_clock::now() < limit) {
  }
}

Openbox::~Openbox() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  waitpid(m_pid, nullptr, 0);
}

bool Viewable(Display* display, ::Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool HasWindowState(Display* display, ::Window window, const char* state) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
                         False, XA_ATOM, &type, &format, &count, &left, &data) == Success &&
      data && format == 32) {
    const Atom wanted = XInternAtom(display, state, False);
    const unsigned long* atoms = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == wanted;
  }
  if (data) XFree(data);
  return found;
}

KeyCounter::KeyCounter(Display* display)
    : m_display(display),
      m_window(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0)) {
  XStoreName(display, m_window, "Other");
  XSelectInput(display, m_window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
  XMapRaised(display, m_window);
  XEvent event;
  do XWindowEvent(display, m_window, StructureNotifyMask, &event);
  while (event.type != MapNotify);
}

KeyCounter::~KeyCounter() {
  XDestroyWindow(m_display, m_window);
  XSync(m_display, False);
}

int KeyCounter::Presses() {
  // Once the server has answered, every event it made of the keys sent before is queued here.
  XSync(m_display, False);
  int presses = 0;
  XEvent event;
  while (XCheckWindowEvent(m_display, m_window, KeyPressMask | KeyReleaseMask, &event))
    if (event.type == KeyPress) ++presses;
  return presses;
}

}  // namespace testing_support
