#pragma once
// What the window manager holds, for leak checks after teardown.
#include <string>
#include <vector>

namespace platform {

// Windows other than the shell's own taskbar and input-panel button.
int LiveWindowCount();
int LiveTimerCount();
int LiveHookCount();
int LiveHotKeyCount();

// A window that exists, as a leak report names it.
struct LiveWindow {
  std::u16string className;
  std::u16string title;
  bool shellPart = false;  // the shell's own taskbar or input-panel button
};

// Every window that exists, the shell's own included, in the order they were made.
std::vector<LiveWindow> LiveWindows();

}  // namespace platform
