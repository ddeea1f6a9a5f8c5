#include <algorithm>

#include "user/WindowManager.h"

namespace platform {
namespace {

constexpr UINT kMinimumElapse = 10;

bool SameTimer(const Timer& timer, HWND window, UINT_PTR id, DWORD thread) {
  return timer.window == window && timer.id == id && (window || timer.thread == thread);
}

UINT_PTR StartTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc, TIMERPROC32 proc32) {
  LockedManager manager = Manager().Lock();
  const DWORD thread = GetCurrentThreadId();
  if (window) {
    const Window* owner = manager.FindOrFail(window);
    if (!owner) return 0;
    // The window's own thread gets its WM_TIMER: no other thread may set one for it.
    if (owner->thread != thread) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  } else {
    manager.CurrentQueue();
  }
  const Millis due = Now() + std::max(elapse, kMinimumElapse);
  auto existing =
      std::find_if(manager->timers.begin(), manager->timers.end(),
                   [&](const Timer& timer) { return SameTimer(timer, window, id, thread); });
  if (existing != manager->timers.end()) {
    *existing = Timer{window, id, thread, std::max(elapse, kMinimumElapse), proc, proc32, due};
  } else {
    // A timer without a window gets an identifier of its own, never one in use.
    if (!window) {
      do {
        id = ++manager->lastTimerId;
      } while (id == 0 ||
               std::any_of(manager->timers.begin(), manager->timers.end(),
                           [&](const Timer& timer) { return !timer.window && timer.id == id; }));
    }
    manager->timers.push_back(
        Timer{window, id, thread, std::max(elapse, kMinimumElapse), proc, proc32, due});
  }
  // The thread's loop may wait for a later deadline.
  manager.Wake(thread);
  return window && id == 0 ? 1 : id;
}

}  // namespace
}  // namespace platform

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  return platform::StartTimer(window, id, elapse, proc, nullptr);
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC32 proc) {
  return platform::StartTimer(window, id, elapse, nullptr, proc);
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  platform::LockedManager manager = platform::Manager().Lock();
  const DWORD thread = GetCurrentThreadId();
  const auto removed = std::erase_if(manager->timers, [&](const platform::Timer& timer) {
    return platform::SameTimer(timer, window, id, thread);
  });
  return removed ? TRUE : FALSE;
}
