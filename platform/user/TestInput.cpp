#include "user/TestInput.h"

#include <algorithm>

#include "user/DeviceInput.h"
#include "user/MessageLoop.h"
#include "user/WindowManager.h"

namespace platform {
namespace {

void Inject(InputEvent::Kind kind, int x, int y, UINT virtualKey) {
  InputEvent event;
  event.kind = kind;
  event.x = x;
  event.y = y;
  event.virtualKey = virtualKey;
  QueueDeviceInput(event);
}

// Runs the loop until deadline or until stop says so; a WM_QUIT is put back and ends it.
void Run(Millis deadline, const std::function<bool()>& stop, int* dispatched) {
  MSG msg;
  while ((!stop || !stop()) && NextMessage(&msg, NULL, 0, 0, true, deadline)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    if (dispatched) ++*dispatched;
  }
}

// Its pixels do not matter: it paints nothing, so that only the GUI thread draws on the
// framebuffer.
LRESULT CALLBACK ForeignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  ValidateRect(window, NULL);
  return 0;
}

}  // namespace

void InjectStylusDown(int x, int y) { Inject(InputEvent::Kind::StylusDown, x, y, 0); }
void InjectStylusUp(int x, int y) { Inject(InputEvent::Kind::StylusUp, x, y, 0); }

void InjectTap(int x, int y) {
  InjectStylusDown(x, y);
  InjectStylusUp(x, y);
}

void InjectKey(UINT virtualKey, bool down) {
  Inject(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, 0, virtualKey);
}

void InjectKeyPress(UINT virtualKey) {
  InjectKey(virtualKey, true);
  InjectKey(virtualKey, false);
}

int RunUntilIdle() {
  int dispatched = 0;
  Run(0, nullptr, &dispatched);
  return dispatched;
}

void RunFor(Millis duration) { Run(Now() + duration, nullptr, nullptr); }

bool RunUntil(const std::function<bool()>& condition, Millis duration) {
  Run(Now() + duration, condition, nullptr);
  return condition();
}

void ResetWindowManager() {
  WindowManager& manager = Manager();
  std::lock_guard<std::mutex> lock(manager.mutex);
  Outbox discarded;
  const std::vector<HWND> windows = manager.topLevel;
  for (HWND window : windows) manager.RemoveWindow(discarded, window);
  manager.timers.clear();
  manager.hooks.clear();
  manager.hotKeys.clear();
  manager.foreground = manager.focus = NULL;
  manager.taskBar = manager.sipButton = NULL;
  ThreadQueue& queue = manager.CurrentQueue();
  queue.sent.clear();
  queue.hookCalls.clear();
  queue.notifications.clear();
  queue.posted.clear();
  queue.input.clear();
  queue.quit = false;
}

PostedMessageLog::PostedMessageLog() : m_messages(std::make_shared<std::vector<MSG>>()) {
  WindowManager& manager = Manager();
  std::lock_guard<std::mutex> lock(manager.mutex);
  manager.postObserver = [messages = m_messages](const MSG& msg) { messages->push_back(msg); };
}

PostedMessageLog::~PostedMessageLog() {
  WindowManager& manager = Manager();
  std::lock_guard<std::mutex> lock(manager.mutex);
  manager.postObserver = nullptr;
}

std::vector<MSG> PostedMessageLog::Messages() const {
  WindowManager& manager = Manager();
  std::lock_guard<std::mutex> lock(manager.mutex);
  return *m_messages;
}

std::vector<MSG> PostedMessageLog::Messages(std::initializer_list<UINT> numbers) const {
  std::vector<MSG> selected = Messages();
  std::erase_if(selected, [&](const MSG& msg) {
    return std::find(numbers.begin(), numbers.end(), msg.message) == numbers.end();
  });
  return selected;
}

void PostedMessageLog::Clear() {
  WindowManager& manager = Manager();
  std::lock_guard<std::mutex> lock(manager.mutex);
  m_messages->clear();
}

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

void ForeignWindow::BringToFront() const { SetForegroundWindow(m_window); }

}  // namespace platform
