#include <algorithm>
#include <mutex>

#include "user/Controls.h"
#include "user/WindowManager.h"
#include "winctrl.h"
#include "wingdi.h"

namespace platform {
namespace {

// Sent to its own box by a box that is done.
constexpr UINT kDismissed = WM_USER + 1;
constexpr int kMargin = 10;
constexpr int kCaptionHeight = 24;
constexpr int kTextHeight = 64;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 30;
constexpr int kTextId = 0xFFFF;

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void DrawLabel(HDC dc, HWND window, RECT rect, COLORREF colour, UINT format) {
  const int length = GetWindowTextLengthW(window);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(window, text.data(), length + 1);
  SetTextColor(dc, colour);
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), length, &rect, format);
}

// A panel of the face colour inside a one-pixel edge; gives the face.
RECT FillFramed(HDC dc, RECT rect, COLORREF edge, COLORREF face) {
  Fill(dc, rect, edge);
  InflateRect(&rect, -1, -1);
  Fill(dc, rect, face);
  return rect;
}

// Answers WM_PAINT: draw(dc, client rectangle) between BeginPaint and EndPaint.
template <class Draw>
LRESULT PaintClient(HWND window, Draw draw) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  draw(dc, client);
  EndPaint(window, &paint);
  return 0;
}

// The box: a white panel with a dark edge and its caption on a blue strip.
LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      return PaintClient(window, [window](HDC dc, const RECT& client) {
        const RECT face = FillFramed(dc, client, RGB(0x40, 0x40, 0x40), RGB(0xFF, 0xFF, 0xFF));
        RECT caption{face.left, face.top, face.right, face.top + kCaptionHeight};
        Fill(dc, caption, RGB(0x10, 0x3C, 0x8C));
        caption.left += kMargin;
        DrawLabel(dc, window, caption, RGB(0xFF, 0xFF, 0xFF), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      });
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) PostMessageW(window, kDismissed, 0, 0);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) PostMessageW(window, kDismissed, 0, 0);
      return 0;
    case WM_CLOSE:
      PostMessageW(window, kDismissed, 0, 0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// The OK button: a tap (its release) or Enter while it has the focus clicks it.
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      return PaintClient(window, [window](HDC dc, const RECT& client) {
        const RECT face = FillFramed(dc, client, RGB(0, 0, 0), RGB(0xD8, 0xD8, 0xD8));
        DrawLabel(dc, window, face, RGB(0, 0, 0), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      });
    case WM_KEYDOWN:
      if (wParam != VK_RETURN && wParam != VK_SPACE) return 0;
      [[fallthrough]];
    case WM_LBUTTONUP:
      SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                   reinterpret_cast<LPARAM>(window));
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void RegisterBoxClasses() {
  const struct {
    const char16_t* name;
    WNDPROC proc;
  } classes[] = {{u"Dialog", BoxProc}, {u"button", ButtonProc}};
  for (const auto& entry : classes) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = entry.proc;
    windowClass.lpszClassName = entry.name;
    RegisterClassW(&windowClass);
  }
  RegisterStaticControl();
}

HWND TopLevelWindowOf(HWND window) {
  LockedManager manager = Manager().Lock();
  const Window* top = manager.TopLevelOf(manager.Find(window));
  return top ? top->handle : NULL;
}

}  // namespace
}  // namespace platform

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT) {
  using namespace platform;
  static std::once_flag s_classes;
  std::call_once(s_classes, RegisterBoxClasses);
  const HWND top = TopLevelWindowOf(owner);
  const bool ownerWasEnabled = top && IsWindowEnabled(top);
  if (top) EnableWindow(top, FALSE);

  const RECT screen = ScreenBounds();
  const int width = std::min(screen.right - 2 * kMargin, 400);
  const int height = kCaptionHeight + kTextHeight + kButtonHeight + 3 * kMargin;
  const HWND box = CreateWindowExW(0, u"Dialog", caption ? caption : u"Error", WS_POPUP,
                                   (screen.right - width) / 2, (screen.bottom - height) / 2, width,
                                   height, top, NULL, NULL, NULL);
  const HWND label =
      CreateWindowExW(0, u"static", text ? text : u"", WS_CHILD | WS_VISIBLE | SS_CENTER, kMargin,
                      kCaptionHeight + kMargin, width - 2 * kMargin, kTextHeight, box,
                      reinterpret_cast<HMENU>(kTextId), NULL, NULL);
  const HWND button =
      CreateWindowExW(0, u"button", u"OK", WS_CHILD | WS_VISIBLE, (width - kButtonWidth) / 2,
                      height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight, box,
                      reinterpret_cast<HMENU>(static_cast<intptr_t>(IDOK)), NULL, NULL);
  bool quit = false;
  int quitCode = 0;
  if (box && label && button) {
    ShowWindow(box, SW_SHOW);
    SetFocus(button);
    // The box's own loop serves every window of the thread meanwhile.
    MSG msg;
    while (IsWindow(box)) {
      if (!GetMessageW(&msg, NULL, 0, 0)) {
        quit = true;
        quitCode = static_cast<int>(msg.wParam);
        break;
      }
      if (msg.hwnd == box && msg.message == kDismissed) break;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // The owner takes the foreground back when the box goes.
  if (top && ownerWasEnabled) EnableWindow(top, TRUE);
  if (box) DestroyWindow(box);
  if (quit) PostQuitMessage(quitCode);
  return IDOK;
}
