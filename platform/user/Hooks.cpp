#include <algorithm>
#include <memory>
#include <vector>

#include "core/LockRules.h"
#include "user/MessageLoop.h"
#include "user/WindowManager.h"

namespace platform {
namespace {

constexpr uintptr_t kHookTag = uintptr_t{0x48} << 20;

// The serials of the hooks being called on this thread, the innermost last: CallNextHookEx
// goes on from the innermost.
thread_local std::vector<uint64_t> t_hooksBeingCalled;

LRESULT CallHookProc(HOOKPROC proc, uint64_t serial, int code, WPARAM wParam, LPARAM lParam) {
  if (!MayWaitOrCallOut("no hook under the window manager's lock")) return 0;
  t_hooksBeingCalled.push_back(serial);
  const LRESULT result = proc(code, wParam, lParam);
  t_hooksBeingCalled.pop_back();
  return result;
}

// The newest hook below serial.
std::vector<Hook>::const_iterator HookBelow(const LockedManager& manager, uint64_t serial) {
  return std::find_if(manager->hooks.begin(), manager->hooks.end(),
                      [&](const Hook& hook) { return hook.serial < serial; });
}

}  // namespace

void ServeHookCall(LockedManager& manager, ThreadQueue& queue) {
  const std::shared_ptr<HookCall> call = queue.hookCalls.front();
  queue.hookCalls.pop_front();
  if (call->givenUp) return;
  // The hook it was queued for may have gone, or a newer one come, meanwhile.
  const auto hook = HookBelow(manager, call->hooksBelow);
  if (hook == manager->hooks.end() || hook->thread != queue.thread) {
    manager.CallHook(call);
    return;
  }
  const HOOKPROC proc = hook->proc;
  const uint64_t serial = hook->serial;
  KBDLLHOOKSTRUCT key = call->key;
  const LRESULT answer = manager.Unlocked([&] {
    return CallHookProc(proc, serial, call->code, call->keyMessage, reinterpret_cast<LPARAM>(&key));
  });
  manager.AnswerHookCall(*call, answer);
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
  platform::LockedManager manager = platform::Manager().Lock();
  manager.CurrentQueue();
  const HHOOK handle =
      reinterpret_cast<HHOOK>(platform::kHookTag | (++manager->lastHookHandle & 0xFFFFF));
  manager->hooks.insert(manager->hooks.begin(), platform::Hook{handle, ++manager->lastHookSerial,
                                                             GetCurrentThreadId(), proc});
  return handle;
}

// The next hook is the one installed before the hook being called on this thread (the hook
// handle is not needed to find it); one on another thread is called there, and its answer
// awaited for at most kLowLevelHookTimeout.
LRESULT CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam) {
  if (!platform::MayWaitOrCallOut("no hook under the window manager's lock")) return 0;
  if (platform::t_hooksBeingCalled.empty()) return 0;
  const uint64_t current = platform::t_hooksBeingCalled.back();
  platform::LockedManager manager = platform::Manager().Lock();
  const auto next = platform::HookBelow(manager, current);
  if (next == manager->hooks.end()) return 0;
  if (next->thread == GetCurrentThreadId()) {
    const HOOKPROC proc = next->proc;
    const uint64_t serial = next->serial;
    return manager.Unlocked(
        [&] { return platform::CallHookProc(proc, serial, code, wParam, lParam); });
  }
  platform::ThreadQueue& own = manager.CurrentQueue();
  auto call = std::make_shared<platform::HookCall>();
  call->code = code;
  call->keyMessage = static_cast<UINT>(wParam);
  if (lParam) call->key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  call->hooksBelow = current;
  call->callerWait = &own.wait;
  manager.CallHook(call);
  if (!platform::WaitServing(manager, own, call->answered,
                             platform::Now() + platform::kLowLevelHookTimeout)) {
    call->givenUp = true;
    return 0;
  }
  return call->answer;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  platform::LockedManager manager = platform::Manager().Lock();
  if (!std::erase_if(manager->hooks, [&](const platform::Hook& h) { return h.handle == hook; })) {
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
  }
  return TRUE;
}
