#pragma once
// Tests only: how a fixture empties the window manager between cases. No program includes it.
#include <memory>
#include <mutex>

#include "user/WindowManager.h"

namespace platform {

class WindowManagerTestDoor {
 public:
  // Gives the manager a fresh state: no window (none gets a message), timer, hook or hot key,
  // and an empty queue for the calling thread; the next window made brings the shell's
  // windows back. What outlives a case is kept: the registered classes (each is registered
  // once per process), the queues of other threads that still run (their loops hold them),
  // the posted-message log a fixture made before, and the DCs not yet released. Window
  // handles go on counting, so that a handle of a window that went stands for no new one.
  static void FreshState() {
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.m_mutex);
    ManagerState& old = *manager.m_state;
    auto fresh = std::make_unique<ManagerState>();
    fresh->windows.ContinueNumbersOf(old.windows);
    fresh->classes = std::move(old.classes);
    fresh->lastAtom = old.lastAtom;
    fresh->queues = std::move(old.queues);
    fresh->queues.erase(GetCurrentThreadId());
    fresh->postObserver = std::move(old.postObserver);
    fresh->windowDCs = std::move(old.windowDCs);
    manager.m_state = std::move(fresh);
  }
};

}  // namespace platform
