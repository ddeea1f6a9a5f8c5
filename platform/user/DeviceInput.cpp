#include "user/DeviceInput.h"

#include <algorithm>

#include "device/Backends.h"
#include "user/ForeignWindow.h"
#include "user/RealWindow.h"
#include "user/WindowManager.h"

namespace platform {
namespace {

class DeviceInputSink final : public InputSink {
 public:
  void OnInput(const InputEvent& event) override { QueueDeviceInput(event); }
  void OnInputs(const std::vector<InputEvent>& events) override { QueueDeviceInputs(events); }
};

class RealWindowSink final : public WindowSink {
 public:
  void OnRealWindow(const RealWindowState& state) override { FollowRealWindow(state); }
};

constexpr UINT kModifierKeys = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

void QueueStylus(LockedManager& manager, const InputEvent& event) {
  const POINT point{event.x, event.y};
  manager->lastStylus = point;
  const Window* target = manager.Find(manager.HitTest(point));
  if (!target) return;
  ThreadQueue* queue = manager.QueueOf(target->thread);
  if (!queue) return;
  const POINT origin = manager.ClientOrigin(*target);
  UINT message = WM_LBUTTONDOWN;
  if (event.kind == InputEvent::Kind::StylusMove) message = WM_MOUSEMOVE;
  if (event.kind == InputEvent::Kind::StylusUp) message = WM_LBUTTONUP;
  InputItem item;
  item.msg = MSG{target->handle,
                 message,
                 message == WM_LBUTTONUP ? 0u : WPARAM{MK_LBUTTON},
                 MAKELPARAM(point.x - origin.x, point.y - origin.y),
                 GetTickCount(),
                 point};
  item.seq = ++manager->lastInputSeq;
  // Moves are merged while the loop has not taken them, as a real queue does.
  if (message == WM_MOUSEMOVE && !queue->input.empty() &&
      queue->input.back().msg.message == WM_MOUSEMOVE &&
      queue->input.back().msg.hwnd == target->handle) {
    queue->input.back() = item;
    manager.Wake(*queue);
    return;
  }
  manager.QueueInput(*queue, item);
}

void QueueLocked(LockedManager& manager, const InputEvent& event) {
  if (event.kind != InputEvent::Kind::KeyDown && event.kind != InputEvent::Kind::KeyUp) {
    QueueStylus(manager, event);
    return;
  }
  const bool up = event.kind == InputEvent::Kind::KeyUp;
  auto call = std::make_shared<HookCall>();
  call->key = KBDLLHOOKSTRUCT{event.virtualKey, 0, up ? LLKHF_UP : 0u, GetTickCount(), 0};
  call->keyMessage = up ? WM_KEYUP : WM_KEYDOWN;
  call->seq = ++manager->lastInputSeq;
  manager.CallHook(call);
}

}  // namespace

void LockedManager::CallHook(const std::shared_ptr<HookCall>& call) {
  for (const Hook& hook : State()->hooks) {
    if (hook.serial >= call->hooksBelow) continue;
    ThreadQueue* queue = QueueOf(hook.thread);
    if (!queue) continue;
    queue->hookCalls.push_back(call);
    Wake(*queue);
    return;
  }
  AnswerHookCall(*call, 0);
}

void LockedManager::AnswerHookCall(HookCall& call, LRESULT answer) {
  if (call.givenUp) return;
  if (!call.callerWait) {
    if (answer == 0) DeliverKey(call);
    return;
  }
  call.answer = answer;
  call.answered = true;
  Notify(*call.callerWait);
}

void LockedManager::DeliverKey(const HookCall& call) {
  const bool up = (call.key.flags & LLKHF_UP) != 0;
  const UINT key = call.key.vkCode;
  for (const HotKey& hotKey : State()->hotKeys) {
    if (hotKey.virtualKey != key || (hotKey.modifiers & kModifierKeys) ||
        (up && !(hotKey.modifiers & MOD_KEYUP)))
      continue;
    const Window* window = Find(hotKey.window);
    ThreadQueue* queue = window ? QueueOf(window->thread) : nullptr;
    if (!queue) continue;
    const UINT modifiers = up ? hotKey.modifiers : hotKey.modifiers & ~UINT{MOD_KEYUP};
    queue->posted.push_back(MSG{hotKey.window, WM_HOTKEY, static_cast<WPARAM>(hotKey.id),
                                MAKELPARAM(modifiers, key), call.key.time, State()->lastStylus});
    Wake(*queue);
    return;
  }
  const Window* target = Find(KeyTarget());
  ThreadQueue* queue = target ? QueueOf(target->thread) : nullptr;
  if (!queue) return;
  InputItem ready;
  const DWORD flags = 1u | ((call.key.scanCode & 0xFFu) << 16) | (up ? 0xC0000000u : 0u);
  ready.msg = MSG{target->handle,
                  up ? UINT{WM_KEYUP} : UINT{WM_KEYDOWN},
                  key,
                  static_cast<LPARAM>(flags),
                  call.key.time,
                  State()->lastStylus};
  ready.seq = call.seq;
  QueueInput(*queue, ready);
}

void LockedManager::QueueInput(ThreadQueue& queue, const InputItem& item) {
  // A key that waited for its hooks goes ahead of the events that came after it.
  auto later = std::find_if(queue.input.begin(), queue.input.end(),
                            [&](const InputItem& queued) { return queued.seq > item.seq; });
  queue.input.insert(later, item);
  Wake(queue);
}

void QueueDeviceInput(const InputEvent& event) {
  LockedManager manager = Manager().Lock();
  QueueLocked(manager, event);
}

void QueueDeviceInputs(const std::vector<InputEvent>& events) {
  LockedManager manager = Manager().Lock();
  for (const InputEvent& event : events) QueueLocked(manager, event);
}

void ConnectDeviceInput() {
  static DeviceInputSink s_sink;
  Device& device = GetDevice();
  device.SetInputSink(&s_sink);
  static RealWindowSink s_windowSink;
  device.SetWindowSink(&s_windowSink);
  device.SetForeignWindowMaker(
      [](const std::u16string& title) { return std::make_shared<ForeignWindow>(title); });
}

}  // namespace platform
