#include "user/DeviceInput.h"

#include "user/ForeignWindow.h"
#include "user/WindowManager.h"

namespace platform {
namespace {

class DeviceInputSink final : public InputSink {
 public:
  void OnInput(const InputEvent& event) override { QueueDeviceInput(event); }
};

constexpr UINT kModifierKeys = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

void QueueStylus(WindowManager& manager, const InputEvent& event) {
  const POINT point{event.x, event.y};
  manager.lastStylus = point;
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
  // Moves are merged while the loop has not taken them, as a real queue does.
  if (message == WM_MOUSEMOVE && !queue->input.empty() &&
      queue->input.back().msg.message == WM_MOUSEMOVE &&
      queue->input.back().msg.hwnd == target->handle)
    queue->input.back() = item;
  else
    queue->input.push_back(item);
  manager.Wake(*queue);
}

}  // namespace

void WindowManager::RouteKey(InputItem item, bool front) {
  for (const Hook& hook : hooks) {
    if (hook.serial >= item.hooksBelow) continue;
    ThreadQueue* queue = QueueOf(hook.thread);
    if (!queue) continue;
    item.forHooks = true;
    if (front && hook.thread == GetCurrentThreadId())
      queue->input.push_front(item);
    else
      queue->input.push_back(item);
    Wake(*queue);
    return;
  }
  DeliverKey(item, front);
}

void WindowManager::DeliverKey(const InputItem& item, bool front) {
  const bool up = (item.key.flags & LLKHF_UP) != 0;
  const UINT key = item.key.vkCode;
  for (const HotKey& hotKey : hotKeys) {
    if (hotKey.virtualKey != key || (hotKey.modifiers & kModifierKeys) ||
        (up && !(hotKey.modifiers & MOD_KEYUP)))
      continue;
    const Window* window = Find(hotKey.window);
    ThreadQueue* queue = window ? QueueOf(window->thread) : nullptr;
    if (!queue) continue;
    const UINT modifiers = up ? hotKey.modifiers : hotKey.modifiers & ~UINT{MOD_KEYUP};
    queue->posted.push_back(MSG{hotKey.window, WM_HOTKEY, static_cast<WPARAM>(hotKey.id),
                                MAKELPARAM(modifiers, key), item.key.time, lastStylus});
    Wake(*queue);
    return;
  }
  const Window* target = Find(KeyTarget());
  ThreadQueue* queue = target ? QueueOf(target->thread) : nullptr;
  if (!queue) return;
  InputItem ready;
  const DWORD flags = 1u | ((item.key.scanCode & 0xFFu) << 16) | (up ? 0xC0000000u : 0u);
  ready.msg = MSG{target->handle,
                  up ? UINT{WM_KEYUP} : UINT{WM_KEYDOWN},
                  key,
                  static_cast<LPARAM>(flags),
                  item.key.time,
                  lastStylus};
  if (front && target->thread == GetCurrentThreadId())
    queue->input.push_front(ready);
  else
    queue->input.push_back(ready);
  Wake(*queue);
}

void QueueDeviceInput(const InputEvent& event) {
  WindowManager& manager = Manager();
  std::lock_guard<std::mutex> lock(manager.mutex);
  if (event.kind != InputEvent::Kind::KeyDown && event.kind != InputEvent::Kind::KeyUp) {
    QueueStylus(manager, event);
    return;
  }
  const bool up = event.kind == InputEvent::Kind::KeyUp;
  InputItem item;
  item.key = KBDLLHOOKSTRUCT{event.virtualKey, 0, up ? LLKHF_UP : 0u, GetTickCount(), 0};
  item.keyMessage = up ? WM_KEYUP : WM_KEYDOWN;
  manager.RouteKey(item, false);
}

void ConnectDeviceInput() {
  static DeviceInputSink s_sink;
  Device& device = GetDevice();
  device.SetInputSink(&s_sink);
  device.SetForeignWindowMaker(
      [](const std::u16string& title) { return std::make_shared<ForeignWindow>(title); });
}

}  // namespace platform
