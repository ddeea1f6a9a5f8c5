#include <algorithm>

#include "user/WindowManager.h"

using platform::LockedManager;
using platform::Window;

HWND GetParent(HWND handle) {
  LockedManager manager = platform::Manager().Lock();
  const Window* window = manager.FindOrFail(handle);
  if (!window) return NULL;
  if (window->parent) return window->parent;
  return (window->style & WS_POPUP) ? window->owner : NULL;
}

HWND GetWindow(HWND handle, UINT relation) {
  LockedManager manager = platform::Manager().Lock();
  const Window* window = manager.Find(handle);
  if (handle && !window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return NULL;
  }
  if (relation == GW_CHILD) {
    const std::vector<HWND>& children = window ? window->children : manager->topLevel;
    return children.empty() ? NULL : children.front();
  }
  if (!window) return NULL;
  if (relation == GW_OWNER) return window->owner;
  const std::vector<HWND>& siblings = manager.Siblings(*window);
  const auto position = std::find(siblings.begin(), siblings.end(), handle);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return position + 1 < siblings.end() ? *(position + 1) : NULL;
    case GW_HWNDPREV:
      return position != siblings.begin() ? *(position - 1) : NULL;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return NULL;
  }
}

HWND GetTopWindow(HWND handle) { return GetWindow(handle, GW_CHILD); }

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  LockedManager manager = platform::Manager().Lock();
  const std::u16string foldedClass = platform::FoldedName(className);
  const std::u16string foldedName = platform::FoldedName(windowName);
  for (HWND handle : manager->topLevel) {
    const Window* window = manager.Find(handle);
    if (!window) continue;
    if (className && platform::FoldedName(window->windowClass->name.c_str()) != foldedClass)
      continue;
    if (windowName && platform::FoldedName(window->text.c_str()) != foldedName) continue;
    return handle;
  }
  return NULL;
}

HWND GetDlgItem(HWND parent, int id) {
  LockedManager manager = platform::Manager().Lock();
  const Window* window = manager.FindOrFail(parent);
  if (!window) return NULL;
  for (HWND child : window->children)
    if (const Window* w = manager.Find(child); w && w->id == id) return child;
  return NULL;
}

int GetDlgCtrlID(HWND handle) {
  LockedManager manager = platform::Manager().Lock();
  const Window* window = manager.FindOrFail(handle);
  if (!window) return 0;
  return window->id;
}
