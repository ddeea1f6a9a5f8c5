#include "device/Backends.h"
#include "device/Device.h"
#include "gdi/MemoryDC.h"
#include "user/WindowManager.h"

namespace platform {
namespace {

PixelBuffer Framebuffer() {
  Device& device = GetDevice();
  return PixelBuffer{
      device.Pixels(), device.Width(), device.Height(), device.Pitch(),
      device.Format() == PixelFormat::RGB565 ? GdiPixelFormat::RGB565 : GdiPixelFormat::XRGB8888};
}

// A DC over the window's client area in the framebuffer (the screen for NULL), clipped to
// area (client coordinates; NULL: all of it) and to the screen; a hidden window draws
// nothing.
HDC OpenWindowDC(HWND handle, const RECT* area) {
  POINT origin{};
  RECT clip = ScreenBounds();
  {
    LockedManager manager = Manager().Lock();
    if (handle) {
      const Window* window = manager.FindOrFail(handle);
      if (!window) return NULL;
      origin = manager.ClientOrigin(*window);
      const RECT windowRect = manager.ScreenRect(*window);
      IntersectRect(&clip, &clip, &windowRect);
      if (area) {
        RECT screenArea = *area;
        OffsetRect(&screenArea, origin.x, origin.y);
        IntersectRect(&clip, &clip, &screenArea);
      }
      if (!manager.IsVisible(*window)) SetRectEmpty(&clip);
    }
  }
  const HDC dc = CreateMemoryDC(Framebuffer(), origin, clip);
  if (!dc) return NULL;
  Manager().Lock()->windowDCs[dc] = WindowDC{handle, clip};
  return dc;
}

// Presents what the DC may have drawn; the windows over it there repaint.
BOOL CloseWindowDC(HDC dc) {
  WindowDC closed;
  {
    LockedManager manager = Manager().Lock();
    const auto found = manager->windowDCs.find(dc);
    if (found == manager->windowDCs.end()) return FALSE;
    closed = found->second;
    manager->windowDCs.erase(found);
  }
  DeleteMemoryDC(dc);
  if (IsRectEmpty(&closed.screenClip)) return TRUE;
  GetDevice().Present(closed.screenClip);
  LockedManager manager = Manager().Lock();
  if (const Window* window = manager.Find(closed.window))
    manager.InvalidateAbove(*window, closed.screenClip);
  return TRUE;
}

// Takes the part of the update rectangle that area covers along a whole side.
void SubtractFromUpdate(Window& window, const RECT& area) {
  RECT& update = window.update;
  const bool acrossWidth = area.left <= update.left && area.right >= update.right;
  const bool acrossHeight = area.top <= update.top && area.bottom >= update.bottom;
  if (acrossWidth && area.top <= update.top && area.bottom > update.top)
    update.top = area.bottom;
  else if (acrossWidth && area.bottom >= update.bottom && area.top < update.bottom)
    update.bottom = area.top;
  else if (acrossHeight && area.left <= update.left && area.right > update.left)
    update.left = area.right;
  else if (acrossHeight && area.right >= update.right && area.left < update.right)
    update.right = area.left;
  if (IsRectEmpty(&update)) window.invalid = false;
}

}  // namespace
}  // namespace platform

using platform::LockedManager;
using platform::Window;

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
  LockedManager manager = platform::Manager().Lock();
  if (!handle) {
    for (Window* window : manager.WindowsInDrawingOrder())
      manager.Invalidate(*window, nullptr, erase);
    return TRUE;
  }
  Window* window = manager.FindOrFail(handle);
  if (!window) return FALSE;
  manager.Invalidate(*window, rect, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect) {
  LockedManager manager = platform::Manager().Lock();
  Window* window = manager.FindOrFail(handle);
  if (!window) return FALSE;
  if (!rect)
    window->invalid = false;
  else if (window->invalid)
    platform::SubtractFromUpdate(*window, *rect);
  if (!window->invalid) window->erase = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL) {
  LockedManager manager = platform::Manager().Lock();
  const Window* window = manager.FindOrFail(handle);
  if (!window) return FALSE;
  if (rect) *rect = window->invalid ? window->update : RECT{};
  return window->invalid ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND handle) {
  bool paint = false;
  {
    LockedManager manager = platform::Manager().Lock();
    const Window* window = manager.FindOrFail(handle);
    if (!window) return FALSE;
    paint = window->invalid && manager.IsVisible(*window) && window->thread == GetCurrentThreadId();
  }
  if (paint) platform::CallWindowProcOf(handle, WM_PAINT, 0, 0);
  return TRUE;
}

HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
  if (!paint) return NULL;
  RECT update{};
  bool erase = false;
  {
    LockedManager manager = platform::Manager().Lock();
    Window* window = manager.FindOrFail(handle);
    if (!window) return NULL;
    if (window->invalid) update = window->update;
    erase = window->erase;
    window->invalid = false;
    window->erase = false;
  }
  *paint = PAINTSTRUCT{};
  paint->hdc = platform::OpenWindowDC(handle, &update);
  paint->rcPaint = update;
  if (paint->hdc && erase)
    paint->fErase = platform::CallWindowProcOf(handle, WM_ERASEBKGND,
                                               reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
  return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  return paint && paint->hdc ? platform::CloseWindowDC(paint->hdc) : FALSE;
}

HDC GetDC(HWND handle) { return platform::OpenWindowDC(handle, nullptr); }

int ReleaseDC(HWND, HDC dc) { return platform::CloseWindowDC(dc) ? 1 : 0; }
