#pragma once
// Test helpers over the window manager, linked only by tests (vandrel_test_input): input as
// the device delivers it, the calling thread's message loop run until idle or for a virtual
// duration, and the record of what was posted (another application's window:
// user/ForeignWindow.h).
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "user/ForeignWindow.h"
#include "winuser.h"

namespace testing_support {

void InjectStylusDown(int x, int y);
void InjectStylusUp(int x, int y);
void InjectTap(int x, int y);
void InjectKey(UINT virtualKey, bool down);
void InjectKeyPress(UINT virtualKey);

// Dispatches every message the calling thread has now, paints and due timers included;
// returns how many. A WM_QUIT stops it and stays pending.
int RunUntilIdle();
// Runs the calling thread's message loop until the clock has moved on by duration (a timer
// due at its end included). A WM_QUIT ends it early and stays pending.
void RunFor(platform::Millis duration);
// The same until condition holds, checked after each message; returns condition().
bool RunUntil(const std::function<bool()>& condition, platform::Millis duration);

// Removes every window (without messages), timer, hook and hot key and empties the calling
// thread's queue; the next window made brings the shell's windows back. Fixtures call it
// first.
void ResetWindowManager();

// Every message posted while it lives, in order, with its time.
class PostedMessageLog {
 public:
  PostedMessageLog();
  ~PostedMessageLog();
  PostedMessageLog(const PostedMessageLog&) = delete;
  PostedMessageLog& operator=(const PostedMessageLog&) = delete;

  std::vector<MSG> Messages() const;
  // Only the messages of these numbers.
  std::vector<MSG> Messages(std::initializer_list<UINT> numbers) const;
  void Clear();

 private:
  std::shared_ptr<std::vector<MSG>> m_messages;
};

}  // namespace testing_support
