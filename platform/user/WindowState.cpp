/*
 * Implements the Win32 window-state calls on the window manager's model: visibility, enabling,
 * foreground, focus, text, class name, placement and coordinate conversion. Each call takes the
 * manager's lock through ChangeWindow or ReadWindow. These resolve the handle, and when it names
 * no window they return the call's failure value with ERROR_INVALID_WINDOW_HANDLE set. Show and
 * move changes go through ShowInModel and MoveInModel, which update the model, repaint what was
 * covered or uncovered, and queue WM_SHOWWINDOW, WM_MOVE and WM_SIZE. The oldest plain top-level
 * window on the taskbar's thread stands for the device's real window: ForwardToRealWindow pushes
 * its state to the device, and FollowRealWindow pulls the device's state back.
 */
#include <algorithm>

#include "device/Backends.h"
#include "user/RealWindow.h"
#include "user/WindowManager.h"

namespace platform {
namespace {

// Runs change on the window under the manager's lock; the calling thread's own notifications
// are sent once it is let go. A handle that is no window gives fail.
template <class Result, class Change>
Result ChangeWindow(HWND handle, Result fail, Change change) {
  LockedManager manager = Manager().Lock();
  Window* window = manager.FindOrFail(handle);
  if (!window) return fail;
  // The lock lives until change returns, so what change adds to Sends goes out when manager is
  // destroyed on return.
  return change(manager, *window, manager.Sends());
}

template <class Result, class Read>
Result ReadWindow(HWND handle, Result fail, Read read) {
  LockedManager manager = Manager().Lock();
  const Window* window = manager.FindOrFail(handle);
  if (!window) return fail;
  return read(manager, *window);
}

int CopyText(const std::u16string& text, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  // Copies at most maxCount-1 characters and writes the terminator after them: text of 5 with
  // maxCount 3 copies 2, writes 0 at index 2 and returns 2.
  const int count = std::min(static_cast<int>(text.size()), maxCount - 1);
  std::copy(text.begin(), text.begin() + count, buffer);
  buffer[count] = 0;
  return count;
}

// Hides or shows window, as ShowWindow does; activate also makes it the foreground window.
void ShowInModel(LockedManager& manager, Window& window, Outbox& outbox, bool show,
                 bool activate) {
  if (!show && window.visible) {
    // Read before visible is cleared, since afterwards IsVisible would be false and the area left
    // behind would not repaint.
    const bool shown = manager.IsVisible(window);
    window.visible = false;
    if (shown) manager.Expose(manager.ScreenRect(window), window.handle);
    manager.NotifyWindow(outbox, window, WM_SHOWWINDOW, FALSE, 0);
    // Moves the foreground on only if this window was the foreground window.
    manager.ActivateNext(outbox, window.handle);
  } else if (show && !window.visible) {
    window.visible = true;
    // The tree repaints only when every ancestor is shown too.
    if (manager.IsVisible(window)) manager.InvalidateTree(window);
    manager.NotifyWindow(outbox, window, WM_SHOWWINDOW, TRUE, 0);
  }
  // Activation runs even for a window already shown; child windows and shell parts are never
  // activated.
  if (show && activate && !window.parent && window.shellPart == ShellPart::None)
    manager.Activate(outbox, &window);
}

// Places window at rect, as MoveWindow does.
void MoveInModel(LockedManager& manager, Window& window, Outbox& outbox, const RECT& rect,
                 bool repaint) {
  const RECT old = window.rect;
  // The old screen rect is taken before rect changes so that the area left behind is exposed.
  const RECT oldScreen = manager.ScreenRect(window);
  window.rect = rect;
  if (repaint && manager.IsVisible(window)) {
    manager.Expose(oldScreen, window.handle);
    manager.InvalidateTree(window);
  }
  // Moving {0,0,10,10} to {5,0,15,10} sends WM_MOVE with (5,0) and no WM_SIZE, since width and
  // height stay 10.
  if (rect.left != old.left || rect.top != old.top)
    manager.NotifyWindow(outbox, window, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
  if (rect.right - rect.left != old.right - old.left ||
      rect.bottom - rect.top != old.bottom - old.top)
    manager.NotifyWindow(outbox, window, WM_SIZE, SIZE_RESTORED,
                         MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top));
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

const Window* DeviceFrame(const LockedManager& manager) {
  const Window* taskBar = manager.Find(manager->taskBar);
  // Without a taskbar there is no frame.
  if (!taskBar) return nullptr;
  const Window* frame = nullptr;
  for (HWND handle : manager->topLevel) {
    const Window* window = manager.Find(handle);
    // Candidates are unowned top-level windows on the taskbar's thread that are not being
    // destroyed and are not shell parts; the lowest handle value among them wins.
    if (!window || window->thread != taskBar->thread || window->owner || window->destroying ||
        window->shellPart != ShellPart::None)
      continue;
    // Handles count up: the lowest is the oldest.
    if (!frame || reinterpret_cast<uintptr_t>(handle) < reinterpret_cast<uintptr_t>(frame->handle))
      frame = window;
  }
  return frame;
}

void ForwardToRealWindow(const LockedManager& manager, const Window& window) {
  // Only the frame is mirrored to the device; for any other window this does nothing.
  if (DeviceFrame(manager) != &window) return;
  ApplyFrameToDevice(FrameRequest{window.visible, manager->foreground == window.handle});
}

void FollowRealWindow(const RealWindowState& state) {
  LockedManager manager = Manager().Lock();
  Window* frame = const_cast<Window*>(DeviceFrame(manager));
  if (!frame) return;
  Outbox outbox;
  // Shows or hides the frame as the device reports, without activating it.
  ShowInModel(manager, *frame, outbox, state.shown, false);
  const Window* front = manager.Find(manager->foreground);
  // Foreground is cleared directly rather than through ActivateNext, so no other window of the
  // program is picked.
  if (!state.focused && front && front->thread == frame->thread) {
    // Another program's window is in front: none of this program's.
    manager->foreground = NULL;
    manager.NotifyWindow(outbox, *front, WM_ACTIVATE, WA_INACTIVE, 0);
    manager.ApplyShellRequests(outbox);
  } else if (state.focused && !front && frame->visible) {
    manager.Activate(outbox, frame);
  }
  // Only a full-screen report moves the frame, and only when its area differs from the frame's
  // rect.
  if (state.fullScreen && !SameRect(frame->rect, state.area))
    MoveInModel(manager, *frame, outbox, state.area, true);
  // This is the window thread's wait, not a place for window procedures: the notifications
  // wait in the queue for the message loop, as those from another thread do.
  for (const MSG& msg : outbox.TakeAll()) {
    const Window* window = manager.Find(msg.hwnd);
    ThreadQueue* queue = window ? manager.QueueOf(window->thread) : nullptr;
    // A message whose window or thread queue is gone is dropped.
    if (!queue) continue;
    queue->notifications.push_back(msg);
    manager.Wake(*queue);
  }
}

}  // namespace platform

using platform::LockedManager;
using platform::Outbox;
using platform::Window;

BOOL IsWindow(HWND handle) {
  return platform::ReadWindow(handle, FALSE, [](LockedManager&, const Window&) { return TRUE; });
}

BOOL IsWindowVisible(HWND handle) {
  return platform::ReadWindow(handle, FALSE, [](LockedManager& manager, const Window& window) {
    return manager.IsVisible(window) ? TRUE : FALSE;
  });
}

BOOL IsWindowEnabled(HWND handle) {
  return platform::ReadWindow(handle, FALSE, [](LockedManager&, const Window& window) {
    return window.enabled ? TRUE : FALSE;
  });
}

// Returns whether the window was disabled before. WM_ENABLE is sent only when the state flips.
BOOL EnableWindow(HWND handle, BOOL enable) {
  return platform::ChangeWindow(
      handle, FALSE, [&](LockedManager& manager, Window& window, Outbox& outbox) {
        const BOOL wasDisabled = window.enabled ? FALSE : TRUE;
        if (window.enabled != (enable != FALSE)) {
          window.enabled = enable != FALSE;
          manager.NotifyWindow(outbox, window, WM_ENABLE, enable ? TRUE : FALSE, 0);
        }
        return wasDisabled;
      });
}

BOOL ShowWindow(HWND handle, int command) {
  return platform::ChangeWindow(
      handle, FALSE, [&](LockedManager& manager, Window& window, Outbox& outbox) {
        const BOOL wasVisible = window.visible ? TRUE : FALSE;
        // SW_MINIMIZE hides. Commands outside the three sets leave the model alone but still
        // mirror the frame to the device.
        const bool hide = command == SW_HIDE || command == SW_MINIMIZE;
        const bool activate = command == SW_SHOWNORMAL || command == SW_SHOW ||
                              command == SW_RESTORE || command == SW_SHOWMAXIMIZED;
        const bool showOnly = command == SW_SHOWNA || command == SW_SHOWNOACTIVATE;
        if (hide || activate || showOnly)
          platform::ShowInModel(manager, window, outbox, !hide, activate);
        platform::ForwardToRealWindow(manager, window);
        // The previous flag is the window's own, not whether its ancestors were shown.
        return wasVisible;
      });
}

BOOL SetForegroundWindow(HWND handle) {
  return platform::ChangeWindow(handle, FALSE,
                                [&](LockedManager& manager, Window& window, Outbox& outbox) {
                                  // A child resolves to its top-level window. A shell part, or a
                                  // window whose ancestor resolves to no window, gives FALSE.
                                  Window* top = manager.TopLevelOf(&window);
                                  if (!top || top->shellPart != platform::ShellPart::None)
                                    return FALSE;
                                  manager.Activate(outbox, top);
                                  platform::ForwardToRealWindow(manager, *top);
                                  return TRUE;
                                });
}

HWND GetForegroundWindow() {
  LockedManager manager = platform::Manager().Lock();
  return manager->foreground;
}

HWND SetFocus(HWND handle) {
  LockedManager manager = platform::Manager().Lock();
  // A null handle clears the focus. Any existing window is accepted, and KeyTarget decides later
  // whether keys reach it.
  if (handle && !manager.FindOrFail(handle)) return NULL;
  const HWND previous = manager->focus;
  manager->focus = handle;
  return previous;
}

HWND GetFocus() {
  LockedManager manager = platform::Manager().Lock();
  return manager->focus;
}

int GetWindowTextW(HWND handle, LPWSTR buffer, int maxCount) {
  return platform::ReadWindow(handle, 0, [&](LockedManager&, const Window& window) {
    return platform::CopyText(window.text, buffer, maxCount);
  });
}

int GetWindowTextLengthW(HWND handle) {
  return platform::ReadWindow(handle, 0, [](LockedManager&, const Window& window) {
    return static_cast<int>(window.text.size());
  });
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text) {
  return platform::ChangeWindow(handle, FALSE, [&](LockedManager&, Window& window, Outbox&) {
    // A null text stores an empty string, and no notification is sent.
    window.text = text ? text : u"";
    return TRUE;
  });
}

int GetClassNameW(HWND handle, LPWSTR buffer, int maxCount) {
  return platform::ReadWindow(handle, 0, [&](LockedManager&, const Window& window) {
    return platform::CopyText(window.windowClass->name, buffer, maxCount);
  });
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  return platform::ChangeWindow(
      handle, FALSE, [&](LockedManager& manager, Window& window, Outbox& outbox) {
        // Negative sizes clamp to 0: width -5 at x 10 gives left 10 and right 10.
        const RECT rect{x, y, x + std::max(width, 0), y + std::max(height, 0)};
        // The frame's shown and foreground state is forwarded whether or not the rect changes.
        platform::ForwardToRealWindow(manager, window);
        if (EqualRect(&rect, &window.rect)) {
          // Another thread's move put it here already. Its notifications, still queued for
          // the owner, come now, as this move's own would have: the owner's layout after its
          // own move is the moved one.
          if (window.thread == GetCurrentThreadId())
            manager.TakeNotifications(outbox, window.handle, {WM_MOVE, WM_SIZE});
          return TRUE;
        }
        platform::MoveInModel(manager, window, outbox, rect, repaint != FALSE);
        return TRUE;
      });
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
  // A null output fails before the lock is taken and sets no last error.
  if (!rect) return FALSE;
  return platform::ReadWindow(handle, FALSE, [&](LockedManager& manager, const Window& window) {
    *rect = manager.ScreenRect(window);
    return TRUE;
  });
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
  if (!rect) return FALSE;
  return platform::ReadWindow(handle, FALSE, [&](LockedManager&, const Window& window) {
    *rect = RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
    return TRUE;
  });
}

BOOL ClientToScreen(HWND handle, LPPOINT point) {
  if (!point) return FALSE;
  return platform::ReadWindow(handle, FALSE, [&](LockedManager& manager, const Window& window) {
    // Adds the client origin; ScreenToClient subtracts the same origin, so each call undoes the
    // other.
    const POINT origin = manager.ClientOrigin(window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
  });
}

BOOL ScreenToClient(HWND handle, LPPOINT point) {
  if (!point) return FALSE;
  return platform::ReadWindow(handle, FALSE, [&](LockedManager& manager, const Window& window) {
    const POINT origin = manager.ClientOrigin(window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
  });
}
