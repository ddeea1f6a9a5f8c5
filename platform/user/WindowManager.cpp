#include "user/WindowManager.h"

#include <algorithm>

#include "device/Backends.h"

namespace platform {
namespace {

// The hook functions are looked up by name in "coredll.dll"; every program that makes a
// window links this file, so they are registered before it runs.
[[maybe_unused]] const bool s_coreDllRegistered = (RegisterCoreDllExports(), true);
[[maybe_unused]] const bool s_aygShellRegistered = (RegisterAygShellExports(), true);

// Ends the calling thread's part in the window manager when the thread ends.
struct QueueOwner {
  DWORD thread = 0;
  ~QueueOwner() {
    if (thread) Manager().ThreadEnded(thread);
  }
};
thread_local QueueOwner t_queueOwner;

bool Contains(const RECT& rect, POINT point) { return PtInRect(&rect, point); }

void AppendInDrawingOrder(const WindowManager& manager, HWND handle, std::vector<Window*>& out) {
  Window* window = manager.Find(handle);
  if (!window) return;
  out.push_back(window);
  for (auto child = window->children.rbegin(); child != window->children.rend(); ++child)
    AppendInDrawingOrder(manager, *child, out);
}

}  // namespace

// The manager outlives every thread, so that a thread that ends while the process exits
// still finds it.
WindowManager& Manager() {
  static WindowManager* const s_manager = new WindowManager;
  return *s_manager;
}

RECT ScreenBounds() {
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void Outbox::Send() {
  for (const MSG& msg : m_sends) CallWindowProcOf(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  m_sends.clear();
}

Window* WindowManager::Find(HWND handle) const {
  if (!handle) return nullptr;
  return windows.Get(handle).get();
}

Window* WindowManager::FindOrFail(HWND handle) const {
  Window* window = Find(handle);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

ThreadQueue& WindowManager::CurrentQueue() {
  const DWORD thread = GetCurrentThreadId();
  auto found = queues.find(thread);
  if (found != queues.end()) return *found->second;
  auto queue = std::make_shared<ThreadQueue>();
  queue->thread = thread;
  queues[thread] = queue;
  t_queueOwner.thread = thread;
  return *queue;
}

ThreadQueue* WindowManager::QueueOf(DWORD thread) {
  auto found = queues.find(thread);
  return found == queues.end() ? nullptr : found->second.get();
}

std::vector<HWND>& WindowManager::Siblings(const Window& window) {
  if (Window* parent = Find(window.parent)) return parent->children;
  return topLevel;
}

Window* WindowManager::TopLevelOf(Window* window) {
  while (window && window->parent) window = Find(window->parent);
  return window;
}

bool WindowManager::IsVisible(const Window& window) const {
  for (const Window* w = &window; w; w = Find(w->parent))
    if (!w->visible) return false;
  return true;
}

POINT WindowManager::ClientOrigin(const Window& window) const {
  POINT origin{window.rect.left, window.rect.top};
  for (const Window* w = Find(window.parent); w; w = Find(w->parent)) {
    origin.x += w->rect.left;
    origin.y += w->rect.top;
  }
  return origin;
}

RECT WindowManager::ScreenRect(const Window& window) const {
  const POINT origin = ClientOrigin(window);
  return RECT{origin.x, origin.y, origin.x + (window.rect.right - window.rect.left),
              origin.y + (window.rect.bottom - window.rect.top)};
}

void WindowManager::NotifyWindow(Outbox& outbox, const Window& window, UINT message, WPARAM wParam,
                                 LPARAM lParam) {
  MSG msg{window.handle, message, wParam, lParam, GetTickCount(), lastStylus};
  if (window.thread == GetCurrentThreadId()) {
    outbox.Add(msg);
    return;
  }
  if (ThreadQueue* queue = QueueOf(window.thread)) {
    queue->notifications.push_back(msg);
    Wake(*queue);
  }
}

void WindowManager::TakeNotifications(Outbox& outbox, HWND window,
                                      std::initializer_list<UINT> messages) {
  std::deque<MSG>& queued = CurrentQueue().notifications;
  for (auto it = queued.begin(); it != queued.end();) {
    if (it->hwnd == window &&
        std::find(messages.begin(), messages.end(), it->message) != messages.end()) {
      outbox.Add(*it);
      it = queued.erase(it);
    } else {
      ++it;
    }
  }
}

void WindowManager::Wake(DWORD thread) {
  if (ThreadQueue* queue = QueueOf(thread)) Wake(*queue);
}

void WindowManager::Wake(ThreadQueue& queue) {
  ++queue.changes;
  Notify(queue.wait);
  if (queue.sleepsInDevice) WakeWindowThread();
}

void WindowManager::Invalidate(Window& window, const RECT* clientRect, bool erase) {
  const RECT client{0, 0, window.rect.right - window.rect.left,
                    window.rect.bottom - window.rect.top};
  RECT area{};
  if (!IntersectRect(&area, &client, clientRect ? clientRect : &client)) return;
  if (window.invalid)
    UnionRect(&window.update, &window.update, &area);
  else
    window.update = area;
  window.invalid = true;
  window.erase = window.erase || erase;
  Wake(window.thread);
}

void WindowManager::InvalidateTree(Window& window) {
  Invalidate(window, nullptr, true);
  for (HWND child : window.children)
    if (Window* w = Find(child)) InvalidateTree(*w);
}

std::vector<Window*> WindowManager::WindowsInDrawingOrder() const {
  std::vector<Window*> ordered;
  for (auto handle = topLevel.rbegin(); handle != topLevel.rend(); ++handle)
    AppendInDrawingOrder(*this, *handle, ordered);
  return ordered;
}

void WindowManager::Expose(const RECT& screenRect, HWND except) {
  for (Window* window : WindowsInDrawingOrder()) {
    if (!IsVisible(*window)) continue;
    bool inside = false;
    for (const Window* w = window; w; w = Find(w->parent)) inside = inside || w->handle == except;
    if (inside) continue;
    InvalidateScreenArea(*window, screenRect);
  }
}

void WindowManager::InvalidateAbove(const Window& window, const RECT& screenRect) {
  const std::vector<Window*> ordered = WindowsInDrawingOrder();
  auto above = std::find(ordered.begin(), ordered.end(), &window);
  if (above == ordered.end()) return;
  for (++above; above != ordered.end(); ++above)
    if (IsVisible(**above)) InvalidateScreenArea(**above, screenRect);
}

void WindowManager::InvalidateScreenArea(Window& window, const RECT& screenRect) {
  RECT overlap{};
  const RECT windowRect = ScreenRect(window);
  if (!IntersectRect(&overlap, &windowRect, &screenRect)) return;
  const POINT origin = ClientOrigin(window);
  OffsetRect(&overlap, -origin.x, -origin.y);
  Invalidate(window, &overlap, true);
}

bool WindowManager::Raise(Window& window) {
  std::vector<HWND>& siblings = Siblings(window);
  const auto current = std::find(siblings.begin(), siblings.end(), window.handle);
  if (current == siblings.end()) return false;
  const size_t from = static_cast<size_t>(current - siblings.begin());
  siblings.erase(current);
  size_t to = 0;
  if (!window.topmost)
    while (to < siblings.size() && Find(siblings[to]) && Find(siblings[to])->topmost) ++to;
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), window.handle);
  return from != to;
}

void WindowManager::InvalidateTreeArea(Window& window, const RECT& screenRect) {
  InvalidateScreenArea(window, screenRect);
  for (HWND child : window.children)
    if (Window* w = Find(child)) InvalidateTreeArea(*w, screenRect);
}

void WindowManager::Activate(Outbox& outbox, Window* window) {
  // What the windows ahead of it covered comes to light.
  std::vector<RECT> covering;
  for (HWND handle : topLevel) {
    if (handle == window->handle) break;
    const Window* ahead = Find(handle);
    if (ahead && IsVisible(*ahead) && (window->topmost || !ahead->topmost))
      covering.push_back(ScreenRect(*ahead));
  }
  if (Raise(*window) && IsVisible(*window))
    for (const RECT& area : covering) InvalidateTreeArea(*window, area);
  if (foreground != window->handle) {
    Window* previous = Find(foreground);
    foreground = window->handle;
    if (previous)
      NotifyWindow(outbox, *previous, WM_ACTIVATE, WA_INACTIVE,
                   reinterpret_cast<LPARAM>(window->handle));
    NotifyWindow(outbox, *window, WM_ACTIVATE, WA_ACTIVE,
                 reinterpret_cast<LPARAM>(previous ? previous->handle : NULL));
  }
  Window* focused = Find(focus);
  if (!focused || TopLevelOf(focused) != window) focus = window->handle;
  ApplyShellRequests(outbox);
}

void WindowManager::ActivateNext(Outbox& outbox, HWND leaving) {
  if (foreground != leaving) return;
  Window* left = Find(leaving);
  auto usable = [&](Window* w) {
    return w && w->handle != leaving && w->visible && w->enabled && !w->destroying &&
           w->shellPart == ShellPart::None;
  };
  Window* next = left ? Find(left->owner) : nullptr;
  if (!usable(next)) {
    next = nullptr;
    for (HWND handle : topLevel)
      if (usable(Find(handle))) {
        next = Find(handle);
        break;
      }
  }
  if (next) {
    Activate(outbox, next);
    return;
  }
  foreground = NULL;
  if (left) NotifyWindow(outbox, *left, WM_ACTIVATE, WA_INACTIVE, 0);
  ApplyShellRequests(outbox);
}

void WindowManager::ApplyShellRequests(Outbox& outbox) {
  bool hideTaskBar = false;
  bool hideSipButton = false;
  for (Window* w = Find(foreground); w; w = Find(w->owner)) {
    hideTaskBar = hideTaskBar || w->hideTaskBar;
    hideSipButton = hideSipButton || w->hideSipButton;
  }
  SetShellPartVisible(outbox, taskBar, !hideTaskBar);
  SetShellPartVisible(outbox, sipButton, !hideSipButton);
}

void WindowManager::SetShellPartVisible(Outbox& outbox, HWND part, bool visible) {
  Window* window = Find(part);
  if (!window || window->visible == visible) return;
  window->visible = visible;
  if (visible)
    InvalidateTree(*window);
  else
    Expose(ScreenRect(*window), window->handle);
  NotifyWindow(outbox, *window, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
}

void WindowManager::RemoveWindow(Outbox& outbox, HWND handle) {
  Window* window = Find(handle);
  if (!window) return;
  const std::vector<HWND> children = window->children;
  for (HWND child : children) RemoveWindow(outbox, child);
  if (window->visible && IsVisible(*window)) Expose(ScreenRect(*window), handle);
  std::vector<HWND>& siblings = Siblings(*window);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
  if (focus == handle) focus = NULL;
  window->destroying = true;
  ActivateNext(outbox, handle);
  if (taskBar == handle) taskBar = NULL;
  if (sipButton == handle) sipButton = NULL;
  std::erase_if(timers, [&](const Timer& timer) { return timer.window == handle; });
  std::erase_if(hotKeys, [&](const HotKey& hotKey) { return hotKey.window == handle; });
  // A sender waiting for the window gets its answer now: 0.
  if (ThreadQueue* queue = QueueOf(window->thread))
    std::erase_if(queue->sent, [&](const std::shared_ptr<SentMessage>& sent) {
      if (sent->window != handle) return false;
      sent->done = true;
      Notify(*sent->senderWait);
      return true;
    });
  windows.Remove(handle);
}

void WindowManager::ThreadEnded(DWORD thread) {
  std::lock_guard<std::mutex> lock(mutex);
  // Messages for the ending thread's own windows are not sent: those windows go with it.
  Outbox discarded;
  std::vector<HWND> ending;
  for (const Window* window : WindowsInDrawingOrder())
    if (window->thread == thread) ending.push_back(window->handle);
  for (HWND handle : ending) RemoveWindow(discarded, handle);
  std::erase_if(timers, [&](const Timer& timer) { return timer.thread == thread; });
  std::erase_if(hooks, [&](const Hook& hook) { return hook.thread == thread; });
  auto found = queues.find(thread);
  if (found == queues.end()) return;
  ThreadQueue& queue = *found->second;
  queue.alive = false;
  // Calls that waited for the thread's hooks go on to the hooks below them.
  const std::deque<std::shared_ptr<HookCall>> hookCalls = std::move(queue.hookCalls);
  for (const auto& call : hookCalls) CallHook(call);
  for (const auto& sent : queue.sent) {
    sent->done = true;
    Notify(*sent->senderWait);
  }
  queues.erase(found);
}

HWND WindowManager::HitTest(POINT screen) const {
  for (HWND handle : topLevel) {
    const Window* window = Find(handle);
    if (!window || !window->visible || !Contains(ScreenRect(*window), screen)) continue;
    if (!window->enabled) return NULL;
    for (bool deeper = true; deeper;) {
      deeper = false;
      for (HWND child : window->children) {
        const Window* w = Find(child);
        if (!w || !w->visible || !Contains(ScreenRect(*w), screen)) continue;
        if (w->enabled) {
          window = w;
          deeper = true;
        }
        break;
      }
    }
    return window->handle;
  }
  return NULL;
}

HWND WindowManager::KeyTarget() const {
  const Window* front = Find(foreground);
  if (!front) return NULL;
  const Window* focused = Find(focus);
  const Window* top = focused;
  while (top && top->parent) top = Find(top->parent);
  return focused && top == front && IsVisible(*focused) ? focus : foreground;
}

}  // namespace platform
