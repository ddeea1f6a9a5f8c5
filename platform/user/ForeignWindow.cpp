#include "user/ForeignWindow.h"

#include "user/WindowManager.h"

namespace platform {
namespace {

// Its pixels do not matter: it paints nothing, so that only the GUI thread draws on the
// framebuffer.
LRESULT CALLBACK ForeignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  ValidateRect(window, NULL);
  return 0;
}
}  // namespace

ForeignWindow::ForeignWindow(const std::u16string& title) : ForeignWindow(title, ScreenBounds()) {}

ForeignWindow::ForeignWindow(const std::u16string& title, const RECT& rect) {
  // The shell's windows stay with the calling (GUI) thread.
  EnsureShellWindows();
  static std::once_flag s_class;
  std::call_once(s_class, [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ForeignProc;
    windowClass.lpszClassName = u"ForeignApplication";
    RegisterClassW(&windowClass);
  });
  m_thread = std::make_unique<RegisteredThread>([this, title, rect] {
    const HWND window = CreateWindowExW(
        0, u"ForeignApplication", title.c_str(), WS_POPUP | WS_VISIBLE, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, NULL, NULL, NULL, NULL);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_window = window;
      m_ready = true;
      Notify(m_made);
    }
    MSG msg;
    while (window && GetMessageW(&msg, NULL, 0, 0) > 0) DispatchMessageW(&msg);
  });
  std::unique_lock<std::mutex> lock(m_mutex);
  WaitUntil(lock, m_made, kForever, [this] { return m_ready; });
}

ForeignWindow::~ForeignWindow() {
  PostMessageW(m_window, WM_CLOSE, 0, 0);
  m_thread->Join();
}

}  // namespace platform
