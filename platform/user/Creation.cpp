#include <algorithm>

#include "core/LockRules.h"
#include "user/WindowManager.h"

namespace platform {
namespace {

// WM_DESTROY goes to a window before its children, WM_NCDESTROY after them.
void DestroyTree(HWND handle) {
  CallWindowProcOf(handle, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    LockedManager manager = Manager().Lock();
    if (Window* window = manager.Find(handle)) children = window->children;
    for (HWND child : children)
      if (Window* w = manager.Find(child)) w->destroying = true;
  }
  for (HWND child : children) DestroyTree(child);
  CallWindowProcOf(handle, WM_NCDESTROY, 0, 0);
  LockedManager manager = Manager().Lock();
  manager.RemoveWindow(manager.Sends(), handle);
}

}  // namespace

LRESULT CallWindowProcOf(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!MayWaitOrCallOut("no window procedure under the window manager's lock")) return 0;
  WNDPROC proc = nullptr;
  {
    LockedManager manager = Manager().Lock();
    const Window* window = manager.Find(handle);
    if (!window || window->thread != GetCurrentThreadId()) return 0;
    proc = window->windowClass->proc;
  }
  return proc(handle, message, wParam, lParam);
}

HWND MakeWindow(CREATESTRUCTW create, ShellPart shellPart) {
  HWND handle = NULL;
  {
    LockedManager manager = Manager().Lock();
    const auto registered = manager->classes.find(FoldedName(create.lpszClass));
    if (registered == manager->classes.end()) {
      SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
      return NULL;
    }
    Window* parent = manager.Find(create.hwndParent);
    if (create.hwndParent && !parent) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return NULL;
    }
    const bool child = (create.style & WS_CHILD) != 0;
    if (child && !parent) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return NULL;
    }
    auto window = std::make_shared<Window>();
    window->windowClass = registered->second;
    window->text = create.lpszName ? create.lpszName : u"";
    window->style = static_cast<DWORD>(create.style);
    window->exStyle = create.dwExStyle;
    window->thread = GetCurrentThreadId();
    window->topmost = !child && (create.dwExStyle & WS_EX_TOPMOST) != 0;
    window->shellPart = shellPart;
    window->visible = (create.style & WS_VISIBLE) != 0;
    window->enabled = (create.style & WS_DISABLED) == 0;
    if (child) {
      window->parent = create.hwndParent;
      window->id = static_cast<int>(reinterpret_cast<intptr_t>(create.hMenu));
    } else if (parent) {
      window->owner = manager.TopLevelOf(parent)->handle;
    }
    // A top-level window of the default place takes the screen below the taskbar.
    const RECT screen = ScreenBounds();
    if (create.x == CW_USEDEFAULT) {
      create.x = 0;
      create.y = child ? 0 : kTaskBarHeight;
    }
    if (create.cx == CW_USEDEFAULT) {
      create.cx = child ? 0 : screen.right;
      create.cy = child ? 0 : screen.bottom - kTaskBarHeight;
    }
    create.cx = std::max(create.cx, 0);
    create.cy = std::max(create.cy, 0);
    window->rect = RECT{create.x, create.y, create.x + create.cx, create.y + create.cy};
    manager.CurrentQueue();
    handle = manager->windows.Add<HWND>(window);
    if (!handle) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return NULL;
    }
    window->handle = handle;
    std::vector<HWND>& siblings = manager.Siblings(*window);
    siblings.insert(siblings.begin(), handle);
    manager.Raise(*window);
    if (manager.IsVisible(*window)) manager.InvalidateTree(*window);
  }
  if (CallWindowProcOf(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return NULL;
  }
  RECT rect{};
  if (!GetClientRect(handle, &rect)) return NULL;
  CallWindowProcOf(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rect.right, rect.bottom));
  CallWindowProcOf(handle, WM_MOVE, 0, MAKELPARAM(create.x, create.y));
  // A top-level window made visible is shown as ShowWindow(SW_SHOW) shows it: in front.
  {
    LockedManager manager = Manager().Lock();
    Window* window = manager.Find(handle);
    if (window && !window->parent && window->visible && shellPart == ShellPart::None)
      manager.Activate(manager.Sends(), window);
  }
  return IsWindow(handle) ? handle : NULL;
}

}  // namespace platform

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     LPVOID param) {
  platform::EnsureShellWindows();
  CREATESTRUCTW create{};
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menuOrId;
  create.hwndParent = parent;
  create.cx = width;
  create.cy = height;
  create.x = x;
  create.y = y;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  return platform::MakeWindow(create, platform::ShellPart::None);
}

BOOL DestroyWindow(HWND handle) {
  std::vector<HWND> owned;
  {
    platform::LockedManager manager = platform::Manager().Lock();
    platform::Window* window = manager.FindOrFail(handle);
    if (!window) return FALSE;
    if (window->thread != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (window->destroying) return TRUE;
    window->destroying = true;
    for (HWND top : manager->topLevel)
      if (platform::Window* w = manager.Find(top);
          w && w->owner == handle && w->thread == window->thread)
        owned.push_back(top);
    if (window->visible) {
      const bool shown = manager.IsVisible(*window);
      window->visible = false;
      if (shown) manager.Expose(manager.ScreenRect(*window), handle);
    }
    manager.ActivateNext(manager.Sends(), handle);
  }
  for (HWND w : owned) DestroyWindow(w);
  platform::DestroyTree(handle);
  return TRUE;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!platform::MayWaitOrCallOut("no window procedure under the window manager's lock")) return 0;
  return proc ? proc(window, message, wParam, lParam) : 0;
}
