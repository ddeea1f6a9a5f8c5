#include <algorithm>

#include "user/MessageLoop.h"
#include "user/WindowManager.h"

namespace platform {
namespace {
constexpr uintptr_t kHookTag = uintptr_t{0x48} << 20;
}  // namespace

void ServeHookCall(std::unique_lock<std::mutex>& lock, ThreadQueue& queue) {
  WindowManager& manager = Manager();
  HookCall call = queue.hookCalls.front();
  queue.hookCalls.pop_front();
  // The hook it was queued for may have gone, or a newer one come, meanwhile.
  const auto hook = std::find_if(manager.hooks.begin(), manager.hooks.end(),
                                 [&](const Hook& h) { return h.serial < call.hooksBelow; });
  if (hook == manager.hooks.end() || hook->thread != queue.thread) {
    manager.RouteKey(call);
    return;
  }
  const HOOKPROC proc = hook->proc;
  call.hooksBelow = hook->serial;
  lock.unlock();
  KBDLLHOOKSTRUCT key = call.key;
  const LRESULT result = proc(HC_ACTION, call.keyMessage, reinterpret_cast<LPARAM>(&key));
  lock.lock();
  if (result == 0) manager.RouteKey(call);
}

}  // namespace platform

HHOOK SetWindowsHookExW(int hookType, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if (hookType != WH_KEYBOARD_LL) {
    SetLastError(ERROR_INVALID_HOOK_FILTER);
    return NULL;
  }
  // Low-level hooks serve all threads; one thread cannot be chosen.
  if (!proc || threadId != 0) {
    SetLastError(proc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_FILTER_PROC);
    return NULL;
  }
  platform::WindowManager& manager = platform::Manager();
  std::lock_guard<std::mutex> lock(manager.mutex);
  manager.CurrentQueue();
  const HHOOK handle =
      reinterpret_cast<HHOOK>(platform::kHookTag | (++manager.lastHookHandle & 0xFFFFF));
  manager.hooks.insert(manager.hooks.begin(), platform::Hook{handle, ++manager.lastHookSerial,
                                                             GetCurrentThreadId(), proc});
  return handle;
}

LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }

BOOL UnhookWindowsHookEx(HHOOK hook) {
  platform::WindowManager& manager = platform::Manager();
  std::lock_guard<std::mutex> lock(manager.mutex);
  if (!std::erase_if(manager.hooks, [&](const platform::Hook& h) { return h.handle == hook; })) {
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
  }
  return TRUE;
}
