#include "support/TestInput.h"

#include <algorithm>

#include "user/DeviceInput.h"
#include "user/MessageLoop.h"
#include "user/WindowManager.h"
#include "user/WindowManagerTestDoor.h"

namespace testing_support {

using namespace platform;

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

void ResetWindowManager() { WindowManagerTestDoor::FreshState(); }

PostedMessageLog::PostedMessageLog() : m_messages(std::make_shared<std::vector<MSG>>()) {
  LockedManager manager = Manager().Lock();
  manager->postObserver = [messages = m_messages](const MSG& msg) { messages->push_back(msg); };
}

PostedMessageLog::~PostedMessageLog() {
  LockedManager manager = Manager().Lock();
  manager->postObserver = nullptr;
}

std::vector<MSG> PostedMessageLog::Messages() const {
  LockedManager manager = Manager().Lock();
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
  LockedManager manager = Manager().Lock();
  m_messages->clear();
}

}  // namespace testing_support
