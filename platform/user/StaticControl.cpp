#include <mutex>
#include <string>

#include "core/Modules.h"
#include "user/Controls.h"
#include "user/WindowManager.h"
#include "winctrl.h"
#include "wingdi.h"
#include "winresource.h"

namespace platform {
namespace {

constexpr COLORREF kFace = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kText = RGB(0, 0, 0);

DWORD StyleOf(HWND window) {
  LockedManager manager = Manager().Lock();
  const Window* w = manager.Find(window);
  return w ? w->style : 0;
}

std::u16string TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

void Paint(HWND window, HDC dc) {
  RECT client{};
  GetClientRect(window, &client);
  const HBRUSH face = CreateSolidBrush(kFace);
  FillRect(dc, &client, face);
  DeleteObject(face);
  const DWORD type = StyleOf(window) & SS_TYPEMASK;
  const std::u16string text = TextOf(window);
  if (type == SS_ICON) {
    if (const HICON icon = LoadIconW(ExecutableModule(), text.c_str())) DrawIcon(dc, 0, 0, icon);
    return;
  }
  const UINT format = DT_WORDBREAK | (type == SS_CENTER  ? DT_CENTER
                                      : type == SS_RIGHT ? DT_RIGHT
                                                         : DT_LEFT);
  SetTextColor(dc, kText);
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, format);
}

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  Paint(window, dc);
  EndPaint(window, &paint);
  return 0;
}

}  // namespace

void RegisterStaticControl() {
  static std::once_flag s_registered;
  std::call_once(s_registered, [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = StaticProc;
    windowClass.lpszClassName = u"static";
    RegisterClassW(&windowClass);
  });
}

}  // namespace platform
