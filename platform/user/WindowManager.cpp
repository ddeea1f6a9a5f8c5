/*
 * Implements the window manager's locked operations. A LockedManager takes the single mutex when
 * it is made. When it ends, it lets the mutex go and only then sends the notifications gathered
 * for the calling thread's own windows. Windows refer to parents, children and owners by handle,
 * so every walk goes through Find and stops where a handle resolves to no window. Z order is kept
 * as top-first handle vectors, and drawing order, invalidation, activation and hit testing all
 * derive from them. A thread's queue is made on first use and removed by ThreadEnded when the
 * thread's QueueOwner is destroyed.
 */
#include "user/WindowManager.h"

#include <algorithm>

#include "core/LockRules.h"
#include "device/Backends.h"
#include "device/Device.h"

namespace platform {
namespace {

// The hook functions are looked up by name in "coredll.dll"; every program that makes a
// window links this file, so they are registered before it runs.
[[maybe_unused]] const bool s_coreDllRegistered = (RegisterCoreDllExports(), true);
[[maybe_unused]] const bool s_aygShellRegistered = (RegisterAygShellExports(), true);

// Ends the calling thread's part in the window manager when the thread ends.
struct QueueOwner {
  // Zero until CurrentQueue first makes a queue for this thread, so a thread that never used the
  // manager makes no ThreadEnded call when it exits.
  DWORD thread = 0;
  ~QueueOwner() {
    if (thread) Manager().ThreadEnded(thread);
  }
};
// One per thread; its destructor runs as the thread ends.
thread_local QueueOwner t_queueOwner;

// PtInRect counts the left and top edges as inside and the right and bottom edges as outside: for
// {0,0,10,10}, (0,0) hits and (10,5) misses.
bool Contains(const RECT& rect, POINT point) { return PtInRect(&rect, point); }

// Preorder walk: each window goes in before its children. Children are visited from the back of
// their top-first vector, so the bottom child comes first and every later entry is drawn over the
// earlier ones. A handle Find cannot resolve is skipped along with its subtree.
void AppendInDrawingOrder(const LockedManager& manager, HWND handle, std::vector<Window*>& out) {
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
  // The pointer's target is never deleted, so no static destructor runs at exit before the
  // threads' QueueOwner destructors reach it.
  static WindowManager* const s_manager = new WindowManager;
  return *s_manager;
}

WindowManager::WindowManager() : m_state(std::make_unique<ManagerState>()) {}

LockedManager::LockedManager(WindowManager& manager)
    : m_manager(manager), m_lock(manager.m_mutex, std::defer_lock) {
  Take();
}

LockedManager::~LockedManager() {
  // Release comes before Send, so the gathered window procedures run without the lock and may take
  // it again themselves.
  if (m_lock.owns_lock()) Release();
  m_sends.Send();
}

ManagerState* LockedManager::State() const { return m_manager.m_state.get(); }

void LockedManager::Take() {
  // The lock is not taken again by its holder: that would hang here, said first.
  MayWaitOrCallOut("the window manager's lock is not taken twice by one thread");
  // The no-wait mark is set only once the mutex is owned; Release undoes the two steps in reverse
  // order.
  m_lock.lock();
  EnterNoWaitLock();
}

void LockedManager::Release() {
  LeaveNoWaitLock();
  m_lock.unlock();
}

bool LockedManager::Wait(WaitQueue& queue, Millis deadline, const std::function<bool()>& pred) {
  // The wait lets the lock go: it is no wait under the lock.
  LeaveNoWaitLock();
  // The no-wait mark is lifted around the wait because the mutex is let go meanwhile; the state
  // may differ on return, which is why the caller's pred decides.
  const bool met = WaitUntil(m_lock, queue, deadline, pred);
  EnterNoWaitLock();
  return met;
}

RECT ScreenBounds() {
  // The origin is the top left; the right and bottom edges are the screen's width and height.
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void Outbox::Send() {
  // Messages go out in the order they were added, each to its window's procedure on this thread.
  for (const MSG& msg : m_sends) CallWindowProcOf(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  m_sends.clear();
}

Window* LockedManager::Find(HWND handle) const {
  // A null handle gives null before the table is consulted.
  if (!handle) return nullptr;
  return State()->windows.Get(handle).get();
}

Window* LockedManager::FindOrFail(HWND handle) const {
  Window* window = Find(handle);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

ThreadQueue& LockedManager::CurrentQueue() {
  const DWORD thread = GetCurrentThreadId();
  auto found = State()->queues.find(thread);
  if (found != State()->queues.end()) return *found->second;
  // A thread's first call makes its queue and arms t_queueOwner, so the thread's windows, timers,
  // hooks and queue are cleared when it exits. Later calls return the same queue.
  auto queue = std::make_shared<ThreadQueue>();
  queue->thread = thread;
  State()->queues[thread] = queue;
  t_queueOwner.thread = thread;
  return *queue;
}

// Unlike CurrentQueue, this never makes a queue: a thread that has not used the manager gives
// null, and callers then skip it.
ThreadQueue* LockedManager::QueueOf(DWORD thread) {
  auto found = State()->queues.find(thread);
  return found == State()->queues.end() ? nullptr : found->second.get();
}

std::vector<HWND>& LockedManager::Siblings(const Window& window) {
  // A window whose parent handle is null or resolves to no window is placed in the top-level Z
  // order.
  if (Window* parent = Find(window.parent)) return parent->children;
  return State()->topLevel;
}

// Climbs parent links. If a parent handle resolves to no window, the result is null rather than
// the last window reached.
Window* LockedManager::TopLevelOf(Window* window) {
  while (window && window->parent) window = Find(window->parent);
  return window;
}

bool LockedManager::IsVisible(const Window& window) const {
  for (const Window* w = &window; w; w = Find(w->parent))
    if (!w->visible) return false;
  return true;
}

// Adds every ancestor's rect origin to the window's own. A child at (5,5) in a top-level parent at
// (10,20) has origin (15,25).
POINT LockedManager::ClientOrigin(const Window& window) const {
  POINT origin{window.rect.left, window.rect.top};
  for (const Window* w = Find(window.parent); w; w = Find(w->parent)) {
    origin.x += w->rect.left;
    origin.y += w->rect.top;
  }
  return origin;
}

RECT LockedManager::ScreenRect(const Window& window) const {
  const POINT origin = ClientOrigin(window);
  // Keeps the window's size at its screen origin: rect {5,5,25,15} under that parent becomes
  // {15,25,35,35}.
  return RECT{origin.x, origin.y, origin.x + (window.rect.right - window.rect.left),
              origin.y + (window.rect.bottom - window.rect.top)};
}

void LockedManager::NotifyWindow(Outbox& outbox, const Window& window, UINT message, WPARAM wParam,
                                 LPARAM lParam) {
  // The message carries GetTickCount as its time and the last stylus position as its point.
  MSG msg{window.handle, message, wParam, lParam, GetTickCount(), State()->lastStylus};
  if (window.thread == GetCurrentThreadId()) {
    outbox.Add(msg);
    return;
  }
  // A message for another thread is queued and that thread is woken. A thread with no queue gets
  // nothing.
  if (ThreadQueue* queue = QueueOf(window.thread)) {
    queue->notifications.push_back(msg);
    Wake(*queue);
  }
}

void LockedManager::TakeNotifications(Outbox& outbox, HWND window,
                                      std::initializer_list<UINT> messages) {
  // The scan runs front to back, so matching messages keep their order and the others stay queued.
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

void LockedManager::Wake(DWORD thread) {
  if (ThreadQueue* queue = QueueOf(thread)) Wake(*queue);
}

void LockedManager::Wake(ThreadQueue& queue) {
  // The window thread may sleep in the device's wait rather than on its queue, so both wakes are
  // made for it.
  ++queue.changes;
  Notify(queue.wait);
  if (queue.sleepsInDevice) WakeWindowThread();
}

void LockedManager::Invalidate(Window& window, const RECT* clientRect, bool erase) {
  const RECT client{0, 0, window.rect.right - window.rect.left,
                    window.rect.bottom - window.rect.top};
  RECT area{};
  // The request is clipped to the client area, and null means all of it. An empty intersection
  // leaves the window unmarked and its thread unwoken.
  if (!IntersectRect(&area, &client, clientRect ? clientRect : &client)) return;
  // The update area is a bounding rectangle: invalidating {0,0,10,10} and then {20,20,30,30} gives
  // {0,0,30,30}.
  if (window.invalid)
    UnionRect(&window.update, &window.update, &area);
  else
    window.update = area;
  window.invalid = true;
  window.erase = window.erase || erase;
  Wake(window.thread);
}

void LockedManager::InvalidateTree(Window& window) {
  Invalidate(window, nullptr, true);
  // Recurses into every child found, whether shown or not, each with erase set.
  for (HWND child : window.children)
    if (Window* w = Find(child)) InvalidateTree(*w);
}

std::vector<Window*> LockedManager::WindowsInDrawingOrder() const {
  std::vector<Window*> ordered;
  // Starts from the back of topLevel, so the bottom top-level window comes first.
  for (auto handle = State()->topLevel.rbegin(); handle != State()->topLevel.rend(); ++handle)
    AppendInDrawingOrder(*this, *handle, ordered);
  return ordered;
}

void LockedManager::Expose(const RECT& screenRect, HWND except) {
  for (Window* window : WindowsInDrawingOrder()) {
    if (!IsVisible(*window)) continue;
    bool inside = false;
    // The walk starts at the window itself, so except and all its descendants are skipped.
    for (const Window* w = window; w; w = Find(w->parent)) inside = inside || w->handle == except;
    if (inside) continue;
    // Windows are clipped bottom to top, each visible one to its own overlap with the area.
    InvalidateScreenArea(*window, screenRect);
  }
}

void LockedManager::InvalidateAbove(const Window& window, const RECT& screenRect) {
  const std::vector<Window*> ordered = WindowsInDrawingOrder();
  auto above = std::find(ordered.begin(), ordered.end(), &window);
  // Only entries after the window in drawing order are touched: its descendants and everything
  // above it. A window not reachable from topLevel gets nothing.
  if (above == ordered.end()) return;
  for (++above; above != ordered.end(); ++above)
    if (IsVisible(**above)) InvalidateScreenArea(**above, screenRect);
}

void LockedManager::InvalidateScreenArea(Window& window, const RECT& screenRect) {
  RECT overlap{};
  const RECT windowRect = ScreenRect(window);
  if (!IntersectRect(&overlap, &windowRect, &screenRect)) return;
  const POINT origin = ClientOrigin(window);
  // Moves the overlap into client coordinates: a screen overlap {20,30,40,50} of a window whose
  // origin is (10,10) becomes {10,20,30,40}.
  OffsetRect(&overlap, -origin.x, -origin.y);
  Invalidate(window, &overlap, true);
}

bool LockedManager::Raise(Window& window) {
  std::vector<HWND>& siblings = Siblings(window);
  const auto current = std::find(siblings.begin(), siblings.end(), window.handle);
  // A window missing from its sibling list is left where it is, and the result is false.
  if (current == siblings.end()) return false;
  const size_t from = static_cast<size_t>(current - siblings.begin());
  siblings.erase(current);
  size_t to = 0;
  // A non-topmost window goes just below the leading run of topmost siblings; a topmost one goes
  // to index 0. A sibling handle that resolves to no window ends the run. For [T1, A, W] with only
  // T1 topmost, W leaves index 2 and is inserted at 1, so the result is true.
  if (!window.topmost)
    while (to < siblings.size() && Find(siblings[to]) && Find(siblings[to])->topmost) ++to;
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), window.handle);
  return from != to;
}

void LockedManager::InvalidateTreeArea(Window& window, const RECT& screenRect) {
  InvalidateScreenArea(window, screenRect);
  for (HWND child : window.children)
    if (Window* w = Find(child)) InvalidateTreeArea(*w, screenRect);
}

void LockedManager::Activate(Outbox& outbox, Window* window) {
  // What the windows ahead of it covered comes to light.
  std::vector<RECT> covering;
  // Rectangles are collected before Raise reorders topLevel. Windows that stay in front after it
  // are left out: the topmost ones, when this window is not topmost.
  for (HWND handle : State()->topLevel) {
    if (handle == window->handle) break;
    const Window* ahead = Find(handle);
    if (ahead && IsVisible(*ahead) && (window->topmost || !ahead->topmost))
      covering.push_back(ScreenRect(*ahead));
  }
  // The areas that came to light repaint only when the order really changed and the window is
  // shown.
  if (Raise(*window) && IsVisible(*window))
    for (const RECT& area : covering) InvalidateTreeArea(*window, area);
  // The old foreground window hears it went inactive before the new one hears it is active; each
  // gets the other's handle in lParam.
  if (State()->foreground != window->handle) {
    Window* previous = Find(State()->foreground);
    State()->foreground = window->handle;
    if (previous)
      NotifyWindow(outbox, *previous, WM_ACTIVATE, WA_INACTIVE,
                   reinterpret_cast<LPARAM>(window->handle));
    NotifyWindow(outbox, *window, WM_ACTIVATE, WA_ACTIVE,
                 reinterpret_cast<LPARAM>(previous ? previous->handle : NULL));
  }
  Window* focused = Find(State()->focus);
  // Focus moves to the window unless the focus already sits inside it.
  if (!focused || TopLevelOf(focused) != window) State()->focus = window->handle;
  ApplyShellRequests(outbox);
}

void LockedManager::ActivateNext(Outbox& outbox, HWND leaving) {
  // Does nothing unless the leaving window is the foreground window.
  if (State()->foreground != leaving) return;
  Window* left = Find(leaving);
  auto usable = [&](Window* w) {
    return w && w->handle != leaving && w->visible && w->enabled && !w->destroying &&
           w->shellPart == ShellPart::None;
  };
  // The leaving window's owner is preferred. Failing that, the first usable window in the
  // top-first list is taken, so topmost windows come first.
  Window* next = left ? Find(left->owner) : nullptr;
  if (!usable(next)) {
    next = nullptr;
    for (HWND handle : State()->topLevel)
      if (usable(Find(handle))) {
        next = Find(handle);
        break;
      }
  }
  if (next) {
    Activate(outbox, next);
    return;
  }
  // With no candidate, nothing is in front, and the leaving window, if still found, is told it
  // went inactive.
  State()->foreground = NULL;
  if (left) NotifyWindow(outbox, *left, WM_ACTIVATE, WA_INACTIVE, 0);
  ApplyShellRequests(outbox);
}

void LockedManager::ApplyShellRequests(Outbox& outbox) {
  bool hideTaskBar = false;
  bool hideSipButton = false;
  // Any window on the owner chain from the foreground window that asked to hide a part hides it.
  // With no foreground window, both parts are shown.
  for (Window* w = Find(State()->foreground); w; w = Find(w->owner)) {
    hideTaskBar = hideTaskBar || w->hideTaskBar;
    hideSipButton = hideSipButton || w->hideSipButton;
  }
  SetShellPartVisible(outbox, State()->taskBar, !hideTaskBar);
  SetShellPartVisible(outbox, State()->sipButton, !hideSipButton);
}

void LockedManager::SetShellPartVisible(Outbox& outbox, HWND part, bool visible) {
  Window* window = Find(part);
  // A missing part or an unchanged state does nothing, so repeated calls send no repeated
  // WM_SHOWWINDOW.
  if (!window || window->visible == visible) return;
  window->visible = visible;
  // Showing repaints the part's tree; hiding hands its screen area to the windows beneath.
  if (visible)
    InvalidateTree(*window);
  else
    Expose(ScreenRect(*window), window->handle);
  NotifyWindow(outbox, *window, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
}

void LockedManager::RemoveWindow(Outbox& outbox, HWND handle) {
  Window* window = Find(handle);
  if (!window) return;
  // Children are removed from a copy, because each child's removal erases it from this window's
  // children.
  const std::vector<HWND> children = window->children;
  for (HWND child : children) RemoveWindow(outbox, child);
  // The area is exposed before the window leaves the Z order, and except keeps the window itself
  // out of the repaint.
  if (window->visible && IsVisible(*window)) Expose(ScreenRect(*window), handle);
  std::vector<HWND>& siblings = Siblings(*window);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
  if (State()->focus == handle) State()->focus = NULL;
  // Marked before ActivateNext runs, so the window cannot be chosen as the next foreground window.
  window->destroying = true;
  ActivateNext(outbox, handle);
  if (State()->taskBar == handle) State()->taskBar = NULL;
  if (State()->sipButton == handle) State()->sipButton = NULL;
  // Timers and hot keys bound to the window go with it.
  std::erase_if(State()->timers, [&](const Timer& timer) { return timer.window == handle; });
  std::erase_if(State()->hotKeys, [&](const HotKey& hotKey) { return hotKey.window == handle; });
  // A sender waiting for the window gets its answer now: 0.
  if (ThreadQueue* queue = QueueOf(window->thread))
    std::erase_if(queue->sent, [&](const std::shared_ptr<SentMessage>& sent) {
      if (sent->window != handle) return false;
      sent->done = true;
      Notify(*sent->senderWait);
      return true;
    });
  State()->windows.Remove(handle);
}

void WindowManager::ThreadEnded(DWORD thread) {
  // Takes the lock itself, so the ending thread must not hold a LockedManager when its QueueOwner
  // is destroyed.
  LockedManager manager = Lock();
  // Messages for the ending thread's own windows are not sent: those windows go with it.
  Outbox discarded;
  std::vector<HWND> ending;
  for (const Window* window : manager.WindowsInDrawingOrder())
    if (window->thread == thread) ending.push_back(window->handle);
  // Handles are collected first and then removed. Removing a parent also removes its children, so
  // a later handle already gone is skipped by RemoveWindow's own check.
  for (HWND handle : ending) manager.RemoveWindow(discarded, handle);
  std::erase_if(manager->timers, [&](const Timer& timer) { return timer.thread == thread; });
  // The thread's hooks are erased before its pending hook calls are passed on, so those calls go
  // to hooks of other threads or are answered with 0.
  std::erase_if(manager->hooks, [&](const Hook& hook) { return hook.thread == thread; });
  auto found = manager->queues.find(thread);
  // A thread without a queue still loses its windows, timers and hooks.
  if (found == manager->queues.end()) return;
  ThreadQueue& queue = *found->second;
  queue.alive = false;
  // Calls that waited for the thread's hooks go on to the hooks below them.
  const std::deque<std::shared_ptr<HookCall>> hookCalls = std::move(queue.hookCalls);
  for (const auto& call : hookCalls) manager.CallHook(call);
  // Every sender waiting on this thread is released. The entry is erased last, and after that
  // QueueOf finds no queue for the thread.
  for (const auto& sent : queue.sent) {
    sent->done = true;
    Notify(*sent->senderWait);
  }
  manager->queues.erase(found);
}

HWND LockedManager::HitTest(POINT screen) const {
  // Top-level windows are tried front to back, and the first shown one containing the point
  // decides; a disabled one swallows the hit.
  for (HWND handle : State()->topLevel) {
    const Window* window = Find(handle);
    if (!window || !window->visible || !Contains(ScreenRect(*window), screen)) continue;
    if (!window->enabled) return NULL;
    for (bool deeper = true; deeper;) {
      deeper = false;
      // At each level, the first shown child containing the point wins. If that child is disabled,
      // descent stops at the current window instead of trying the children behind it.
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

HWND LockedManager::KeyTarget() const {
  const Window* front = Find(State()->foreground);
  if (!front) return NULL;
  const Window* focused = Find(State()->focus);
  const Window* top = focused;
  while (top && top->parent) top = Find(top->parent);
  // The focus window is used only when it and its ancestors are shown and its root is the
  // foreground window; otherwise keys go to the foreground window.
  return focused && top == front && IsVisible(*focused) ? State()->focus : State()->foreground;
}

}  // namespace platform
