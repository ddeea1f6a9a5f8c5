#include <algorithm>

#include "core/LockRules.h"
#include "device/Backends.h"
#include "device/Device.h"
#include "user/MessageLoop.h"
#include "user/WindowManager.h"

namespace platform {
namespace {

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

struct Filter {
  HWND window = NULL;
  UINT min = 0;
  UINT max = 0;

  bool Matches(const LockedManager& manager, const MSG& msg) const {
    if ((min || max) && (msg.message < min || msg.message > max)) return false;
    if (window == kThreadMessagesOnly) return msg.hwnd == NULL;
    if (!window) return true;
    for (const Window* w = manager.Find(msg.hwnd); w; w = manager.Find(w->parent))
      if (w->handle == window) return true;
    return false;
  }
};

bool TakeFrom(const LockedManager& manager, std::deque<MSG>& queue, const Filter& filter,
              bool remove, MSG* out) {
  for (auto msg = queue.begin(); msg != queue.end(); ++msg) {
    if (!filter.Matches(manager, *msg)) continue;
    *out = *msg;
    if (remove) queue.erase(msg);
    return true;
  }
  return false;
}

bool TakeInput(const LockedManager& manager, ThreadQueue& queue, const Filter& filter, bool remove,
               MSG* out) {
  for (auto item = queue.input.begin(); item != queue.input.end(); ++item) {
    if (!filter.Matches(manager, item->msg)) continue;
    *out = item->msg;
    if (remove) queue.input.erase(item);
    return true;
  }
  return false;
}

// Windows are painted bottom first, so that what is drawn over them is drawn last.
bool TakePaint(const LockedManager& manager, DWORD thread, const Filter& filter, MSG* out) {
  for (const Window* window : manager.WindowsInDrawingOrder()) {
    if (window->thread != thread || !window->invalid || !manager.IsVisible(*window)) continue;
    const MSG msg{window->handle, WM_PAINT, 0, 0, GetTickCount(), manager->lastStylus};
    if (!filter.Matches(manager, msg)) continue;
    *out = msg;
    return true;
  }
  return false;
}

// The WM_TIMER a timer gives when it is due, as the filter sees it.
MSG TimerMessage(const Timer& timer) { return MSG{timer.window, WM_TIMER, timer.id, 0, 0, {}}; }

bool TakeTimer(LockedManager& manager, DWORD thread, const Filter& filter, bool remove, MSG* out) {
  const Millis now = Now();
  Timer* due = nullptr;
  for (Timer& timer : manager->timers) {
    if (timer.thread != thread || timer.due > now) continue;
    if (filter.Matches(manager, TimerMessage(timer)) && (!due || timer.due < due->due))
      due = &timer;
  }
  if (!due) return false;
  const LPARAM proc =
      due->proc ? reinterpret_cast<LPARAM>(due->proc) : reinterpret_cast<LPARAM>(due->proc32);
  *out = MSG{due->window, WM_TIMER, due->id, proc, static_cast<DWORD>(now), manager->lastStylus};
  if (remove) {
    // The timer keeps its beat; a thread that fell behind gets one tick, not a burst.
    due->due += due->elapse;
    if (due->due <= now) due->due = now + due->elapse;
  }
  return true;
}

// When the next timer falls due that the filter lets through. A timer the filter leaves out
// must not wake the wait: it would stay due, and the wait would never sleep again.
Millis NextTimerDue(const LockedManager& manager, DWORD thread, const Filter& filter) {
  Millis next = kForever;
  for (const Timer& timer : manager->timers)
    if (timer.thread == thread && filter.Matches(manager, TimerMessage(timer)))
      next = std::min(next, timer.due);
  return next;
}

// Calls the window procedure of the message sent first, and hands the sender its answer.
void ServeSent(LockedManager& manager, ThreadQueue& queue) {
  std::shared_ptr<SentMessage> sent = queue.sent.front();
  queue.sent.pop_front();
  sent->result = manager.Unlocked(
      [&] { return CallWindowProcOf(sent->window, sent->message, sent->wParam, sent->lParam); });
  sent->done = true;
  Notify(*sent->senderWait);
}

// The one place where GetMessage and PeekMessage sleep: until something for the thread
// changes (a message, a call, input, a paint, a timer set or killed) or the clock reaches
// until. The device's window thread sleeps in the device's own wait, which the device's input
// ends as well as a change for the thread (LockedManager::Wake wakes the device then).
void WaitForChange(LockedManager& manager, ThreadQueue& queue, Millis until) {
  if (Device* device = DeviceOfThisWindowThread()) {
    queue.sleepsInDevice = true;
    manager.Unlocked([&] { device->WaitEvents(until); });
    return;
  }
  const uint64_t seen = queue.changes;
  manager.Wait(queue.wait, until, [&] { return queue.changes != seen; });
}

}  // namespace

bool ServeCall(LockedManager& manager, ThreadQueue& queue) {
  if (!queue.sent.empty()) {
    ServeSent(manager, queue);
    return true;
  }
  if (!queue.hookCalls.empty()) {
    ServeHookCall(manager, queue);
    return true;
  }
  return false;
}

bool WaitServing(LockedManager& manager, ThreadQueue& own, const bool& done, Millis deadline) {
  while (!done) {
    if (ServeCall(manager, own)) continue;
    if (Now() >= deadline) return false;
    manager.Wait(own.wait, deadline,
                 [&] { return done || !own.sent.empty() || !own.hookCalls.empty(); });
  }
  return true;
}

bool NextMessage(MSG* out, HWND window, UINT filterMin, UINT filterMax, bool remove,
                 Millis deadline) {
  const Filter filter{window, filterMin, filterMax};
  LockedManager manager = Manager().Lock();
  ThreadQueue& queue = manager.CurrentQueue();
  for (;;) {
    if (ServeCall(manager, queue)) continue;
    if (TakeFrom(manager, queue.notifications, filter, remove, out)) return true;
    if (TakeFrom(manager, queue.posted, filter, remove, out)) return true;
    if (TakeInput(manager, queue, filter, remove, out)) return true;
    // WM_QUIT comes whatever the filter asks for, as on Windows.
    if (queue.quit) {
      *out = MSG{NULL, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), {}};
      if (remove) queue.quit = false;
      return true;
    }
    if (TakePaint(manager, queue.thread, filter, out)) return true;
    if (TakeTimer(manager, queue.thread, filter, remove, out)) return true;
    if (Now() >= deadline) return false;
    // Nothing here may be taken now: the next timer the filter lets through is later.
    WaitForChange(manager, queue, std::min(deadline, NextTimerDue(manager, queue.thread, filter)));
  }
}

}  // namespace platform

using platform::LockedManager;
using platform::Window;

BOOL PostMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  LockedManager manager = platform::Manager().Lock();
  platform::ThreadQueue* queue = nullptr;
  if (!handle) {
    queue = &manager.CurrentQueue();
  } else if (const Window* window = manager.Find(handle)) {
    queue = manager.QueueOf(window->thread);
  }
  if (!queue) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const MSG msg{handle, message, wParam, lParam, GetTickCount(), manager->lastStylus};
  queue->posted.push_back(msg);
  manager.Wake(*queue);
  if (manager->postObserver) manager->postObserver(msg);
  return TRUE;
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    LockedManager manager = platform::Manager().Lock();
    const Window* window = manager.FindOrFail(handle);
    if (!window) return 0;
    if (window->thread != GetCurrentThreadId()) {
      platform::ThreadQueue* target = manager.QueueOf(window->thread);
      if (!target) return 0;
      platform::ThreadQueue& own = manager.CurrentQueue();
      auto sent = std::make_shared<platform::SentMessage>();
      *sent = platform::SentMessage{handle, message, wParam, lParam, 0, false, &own.wait};
      target->sent.push_back(sent);
      manager.Wake(*target);
      platform::WaitServing(manager, own, sent->done, platform::kForever);
      return sent->result;
    }
  }
  return platform::CallWindowProcOf(handle, message, wParam, lParam);
}

BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  if (!msg || (window && window != platform::kThreadMessagesOnly && !IsWindow(window))) {
    SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return -1;
  }
  platform::NextMessage(msg, window, filterMin, filterMax, true, platform::kForever);
  return msg->message != WM_QUIT;
}

BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
  if (!msg) return FALSE;
  return platform::NextMessage(msg, window, filterMin, filterMax, (removeMessage & PM_REMOVE) != 0,
                               0)
             ? TRUE
             : FALSE;
}

// Character keys give WM_CHAR, posted behind what was posted before, as on Windows.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  const WPARAM key = msg->wParam;
  WPARAM ch = 0;
  if (key >= 'A' && key <= 'Z')
    ch = key - 'A' + 'a';
  else if ((key >= '0' && key <= '9') || key == VK_SPACE || key == VK_RETURN || key == VK_BACK ||
           key == VK_TAB || key == VK_ESCAPE)
    ch = key;
  if (!ch) return FALSE;
  LockedManager manager = platform::Manager().Lock();
  platform::ThreadQueue& queue = manager.CurrentQueue();
  queue.posted.push_back(MSG{msg->hwnd, WM_CHAR, ch, msg->lParam, msg->time, msg->pt});
  manager.Wake(queue);
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    if (!platform::MayWaitOrCallOut("no timer procedure under the window manager's lock"))
      return 0;
    // Only the procedure of a live timer of this thread is called, whatever lParam says.
    TIMERPROC proc = nullptr;
    TIMERPROC32 proc32 = nullptr;
    {
      LockedManager manager = platform::Manager().Lock();
      for (const platform::Timer& timer : manager->timers)
        if (timer.window == msg->hwnd && timer.id == msg->wParam &&
            timer.thread == GetCurrentThreadId()) {
          if (reinterpret_cast<LPARAM>(timer.proc) == msg->lParam) proc = timer.proc;
          if (reinterpret_cast<LPARAM>(timer.proc32) == msg->lParam) proc32 = timer.proc32;
        }
    }
    if (proc) proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    if (proc32) proc32(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  return platform::CallWindowProcOf(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
  LockedManager manager = platform::Manager().Lock();
  platform::ThreadQueue& queue = manager.CurrentQueue();
  queue.quit = true;
  queue.quitCode = exitCode;
  manager.Wake(queue);
}
