#include "user/LiveCounts.h"

#include "user/WindowManager.h"

namespace platform {

int LiveWindowCount() {
  WindowManager& manager = Manager();
  std::lock_guard<std::mutex> lock(manager.mutex);
  int count = 0;
  for (const auto& window : manager.windows.Objects())
    if (window->shellPart == ShellPart::None) ++count;
  return count;
}

std::vector<LiveWindow> LiveWindows() {
  WindowManager& manager = Manager();
  std::lock_guard<std::mutex> lock(manager.mutex);
  std::vector<LiveWindow> windows;
  for (const auto& window : manager.windows.Objects())
    windows.push_back(LiveWindow{window->windowClass ? window->windowClass->name : u"",
                                 window->text, window->shellPart != ShellPart::None});
  return windows;
}

int LiveTimerCount() {
  WindowManager& manager = Manager();
  std::lock_guard<std::mutex> lock(manager.mutex);
  return static_cast<int>(manager.timers.size());
}

int LiveHookCount() {
  WindowManager& manager = Manager();
  std::lock_guard<std::mutex> lock(manager.mutex);
  return static_cast<int>(manager.hooks.size());
}

int LiveHotKeyCount() {
  WindowManager& manager = Manager();
  std::lock_guard<std::mutex> lock(manager.mutex);
  return static_cast<int>(manager.hotKeys.size());
}

}  // namespace platform
