#include <mutex>

#include "aygshell.h"
#include "user/DeviceInput.h"
#include "user/RealWindow.h"
#include "user/WindowManager.h"
#include "wingdi.h"

namespace platform {
namespace {

constexpr int kSipButtonWidth = 48;
constexpr COLORREF kTaskBarColour = RGB(0x10, 0x3C, 0x8C);
constexpr COLORREF kSipButtonColour = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kEdgeColour = RGB(0x40, 0x40, 0x40);

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The taskbar: a blue bar with the start button's text.
LRESULT CALLBACK TaskBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  Fill(dc, client, kTaskBarColour);
  RECT text = client;
  text.left += 6;
  SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, u"Start", -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  EndPaint(window, &paint);
  return 0;
}

// The input-panel button: a grey key with a dark edge.
LRESULT CALLBACK SipButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  Fill(dc, client, kEdgeColour);
  InflateRect(&client, -1, -1);
  Fill(dc, client, kSipButtonColour);
  EndPaint(window, &paint);
  return 0;
}

void RegisterShellClasses() {
  WNDCLASSW taskBar{};
  taskBar.lpfnWndProc = TaskBarProc;
  taskBar.lpszClassName = u"HHTaskBar";
  RegisterClassW(&taskBar);
  WNDCLASSW sipButton{};
  sipButton.lpfnWndProc = SipButtonProc;
  sipButton.lpszClassName = u"MS_SIPBUTTON";
  RegisterClassW(&sipButton);
}

HWND MakeShellWindow(const char16_t* className, const RECT& rect, ShellPart part) {
  CREATESTRUCTW create{};
  create.lpszClass = className;
  create.style = static_cast<LONG>(WS_POPUP | WS_VISIBLE);
  create.dwExStyle = WS_EX_TOPMOST;
  create.x = rect.left;
  create.y = rect.top;
  create.cx = rect.right - rect.left;
  create.cy = rect.bottom - rect.top;
  return MakeWindow(create, part);
}

}  // namespace

void EnsureShellWindows() {
  ConnectDeviceInput();
  static std::once_flag s_classes;
  std::call_once(s_classes, RegisterShellClasses);
  {
    LockedManager manager = Manager().Lock();
    if (manager->taskBar || manager->sipButton) return;
    // Claimed until made, so that no other thread makes them too.
    manager->taskBar = manager->sipButton = reinterpret_cast<HWND>(~uintptr_t{0});
  }
  const RECT screen = ScreenBounds();
  // The taskbar leads the Z order, ahead of the button.
  const HWND sipButton =
      MakeShellWindow(u"MS_SIPBUTTON",
                      RECT{(screen.right - kSipButtonWidth) / 2, screen.bottom - kTaskBarHeight,
                           (screen.right + kSipButtonWidth) / 2, screen.bottom},
                      ShellPart::SipButton);
  const HWND taskBar =
      MakeShellWindow(u"HHTaskBar", RECT{0, 0, screen.right, kTaskBarHeight}, ShellPart::TaskBar);
  LockedManager manager = Manager().Lock();
  manager->taskBar = taskBar;
  manager->sipButton = sipButton;
}

}  // namespace platform

BOOL SHFullScreen(HWND handle, DWORD state) {
  platform::LockedManager manager = platform::Manager().Lock();
  platform::Window* window = manager.FindOrFail(handle);
  if (!window) return FALSE;
  if (state & (SHFS_HIDETASKBAR | SHFS_SHOWTASKBAR)) {
    window->hideTaskBar = (state & SHFS_HIDETASKBAR) != 0;
    manager.SetShellPartVisible(manager.Sends(), manager->taskBar, !window->hideTaskBar);
  }
  if (state & (SHFS_HIDESIPBUTTON | SHFS_SHOWSIPBUTTON)) {
    window->hideSipButton = (state & SHFS_HIDESIPBUTTON) != 0;
    manager.SetShellPartVisible(manager.Sends(), manager->sipButton, !window->hideSipButton);
  }
  platform::ForwardToRealWindow(manager, *window);
  return TRUE;
}
