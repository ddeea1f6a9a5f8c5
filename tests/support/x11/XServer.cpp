#include "support/x11/XServer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace testing_support {
namespace {

// The descriptor Xvfb writes its display number to.
constexpr int kDisplayFd = 3;

std::string FindXvfb() {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / "Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

}  // namespace

bool XServer::Installed() { return !FindXvfb().empty(); }

XServer::XServer(int width, int height) {
  const std::string xvfb = FindXvfb();
  int ends[2];
  if (xvfb.empty() || pipe2(ends, O_CLOEXEC) != 0) {
    m_failure = "Xvfb is not installed";
    return;
  }
  const std::string fd = std::to_string(kDisplayFd);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args = {xvfb,   "-displayfd", fd,     "-screen", "0", screen,
                                   "-nolisten", "tcp",   "-noreset"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], kDisplayFd);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawn(&m_server, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  if (spawned != 0) {
    m_server = -1;
    close(ends[0]);
    m_failure = "Xvfb did not start";
    return;
  }
  // Written once the server takes connections; the end of the pipe when it failed.
  std::string number;
  char c = 0;
  while (read(ends[0], &c, 1) == 1 && c != '\n') number += c;
  close(ends[0]);
  if (number.empty()) {
    m_failure = "Xvfb gave no display number";
    return;
  }
  m_name = ":" + number;
  SetVariable("DISPLAY", m_name);
  SetVariable("SDL_VIDEODRIVER", "x11");
  // Mesa's renderer starts threads and keeps memory that the sanitizers make slow and report:
  // SDL draws in software and puts the window's pixels straight to the X server.
  SetVariable("SDL_RENDER_DRIVER", "software");
  SetVariable("SDL_FRAMEBUFFER_ACCELERATION", "0");
  SetVariable("SDL_AUDIODRIVER", "dummy");
  m_display = XOpenDisplay(m_name.c_str());
  if (!m_display) m_failure = "cannot connect to Xvfb on " + m_name;
}

XServer::~XServer() {
  if (m_display) XCloseDisplay(m_display);
  if (m_server > 0) {
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
  }
  for (const auto& [name, previous] : m_variables) {
    if (previous)
      setenv(name.c_str(), previous->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
}

void XServer::SetVariable(const char* name, const std::string& value) {
  const char* previous = std::getenv(name);
  m_variables.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
  setenv(name, value.c_str(), 1);
}

std::vector<::Window> XServer::MappedWindows() const {
  std::vector<::Window> mapped;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
    return mapped;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(m_display, children[i], &attributes) &&
        attributes.map_state == IsViewable)
      mapped.push_back(children[i]);
  }
  if (children) XFree(children);
  return mapped;
}

std::string XServer::WindowName(::Window window) const {
  std::string name;
  XTextProperty property;
  const Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
  if (XGetTextProperty(m_display, window, &property, netName) ||
      XGetTextProperty(m_display, window, &property, XA_WM_NAME)) {
    if (property.value) name.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
  }
  return name;
}

bool XServer::WindowArea(::Window window, int* x, int* y, int* width, int* height) const {
  XWindowAttributes attributes;
  ::Window child = 0;
  if (!XGetWindowAttributes(m_display, window, &attributes) ||
      !XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, x, y, &child))
    return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

void XServer::MovePointer(int x, int y) {
  XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
  XFlush(m_display);
}

void XServer::Button(bool down) {
  XTestFakeButtonEvent(m_display, 1, down ? True : False, CurrentTime);
  XFlush(m_display);
}

void XServer::Click(int x, int y) {
  MovePointer(x, y);
  Button(true);
  Button(false);
}

void XServer::Key(unsigned long keySymbol, bool down) {
  const KeyCode code = XKeysymToKeycode(m_display, keySymbol);
  XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
  XFlush(m_display);
}

void XServer::RequestClose(::Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(m_display, window, False, NoEventMask, &event);
  XFlush(m_display);
}

bool XServer::KeyboardGrabbedElsewhere() {
  const int result = XGrabKeyboard(m_display, DefaultRootWindow(m_display), False, GrabModeAsync,
                                   GrabModeAsync, CurrentTime);
  if (result == GrabSuccess) XUngrabKeyboard(m_display, CurrentTime);
  XSync(m_display, False);
  return result == AlreadyGrabbed;
}

std::vector<unsigned long> XServer::CardinalProperty(::Window window, const char* name) const {
  std::vector<unsigned long> items;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(m_display, window, XInternAtom(m_display, name, False), 0, 1 << 20, False,
                         XA_CARDINAL, &type, &format, &count, &left, &data) == Success &&
      data && format == 32) {
    const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

std::vector<uint32_t> XServer::ScreenPixels(int x, int y, int width, int height) const {
  std::vector<uint32_t> pixels;
  XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                            ZPixmap);
  if (!image) return pixels;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

}  // namespace testing_support
