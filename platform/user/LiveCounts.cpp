#include "user/LiveCounts.h"

#include <algorithm>

#include "user/WindowManager.h"

namespace platform {

int LiveWindowCount() {
  LockedManager manager = Manager().Lock();
  int count = 0;
  for (const auto& window : manager->windows.Objects())
    if (window->shellPart == ShellPart::None) ++count;
  return count;
}

std::vector<LiveWindow> LiveWindows() {
  LockedManager manager = Manager().Lock();
  std::vector<std::shared_ptr<Window>> objects = manager->windows.Objects();
  // Handles are handed out in increasing order.
  std::sort(objects.begin(), objects.end(), [](const auto& a, const auto& b) {
    return reinterpret_cast<uintptr_t>(a->handle) < reinterpret_cast<uintptr_t>(b->handle);
  });
  std::vector<LiveWindow> windows;
  for (const auto& window : objects)
    windows.push_back(LiveWindow{window->windowClass ? window->windowClass->name : u"",
                                 window->text, window->shellPart != ShellPart::None});
  return windows;
}

int LiveTimerCount() {
  LockedManager manager = Manager().Lock();
  return static_cast<int>(manager->timers.size());
}

int LiveHookCount() {
  LockedManager manager = Manager().Lock();
  return static_cast<int>(manager->hooks.size());
}

int LiveHotKeyCount() {
  LockedManager manager = Manager().Lock();
  return static_cast<int>(manager->hotKeys.size());
}

}  // namespace platform
