/*
 * Checks, in trace-enabled builds only, the rules kept while the window manager's lock is held.
 * Under a LockedManager, calling a window, timer or hook procedure is refused with one trace
 * assertion and a blocking wait is reported once; the same calls without the lock raise nothing
 * and take effect. Unlocked runs a call with the lock let go, and messages added to Sends are
 * delivered once the lock is released. SetUp registers a probe class whose procedure and timer
 * callback bump static counters.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <mutex>
#include <string>

#include "core/Clock.h"
#include "support/TraceCapture.h"
#include "support/WindowTest.h"
#include "user/WindowManager.h"

namespace {

// A private message counted by CountingProc to show whether the procedure ran.
constexpr UINT kProbe = WM_USER + 7;

class LockRules : public testing_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Skipping in SetUp skips the whole test, since the rules are only checked where traces are
    // on.
    if (!testing_support::kTracesOn) GTEST_SKIP() << "the rules are checked in debug builds";
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CountingProc;
    windowClass.lpszClassName = u"LockRulesProbe";
    RegisterClassW(&windowClass);
    m_window = CreateWindowExW(0, u"LockRulesProbe", u"W", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                               NULL, NULL, NULL, NULL);
    ASSERT_TRUE(m_window);
    // The counters are static and shared by all tests, so each test starts them at zero.
    s_probes = s_texts = s_timerCalls = 0;
  }

  // Counts the probes and the texts set; the rest as every window does.
  static LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProbe) ++s_probes;
    if (message == WM_SETTEXT) ++s_texts;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  static void CALLBACK CountTimer(HWND, UINT, UINT_PTR, DWORD) { ++s_timerCalls; }

  HWND m_window = NULL;
  static inline int s_probes = 0;
  static inline int s_texts = 0;
  static inline int s_timerCalls = 0;
};

// A call the lock rules forbid, and whether it did what it does (none: nothing to see).
struct ForbiddenCall {
  const char* name;
  std::function<void(HWND)> call;
  // Null when the call has no effect to observe; then only the trace assertion is checked.
  std::function<bool(HWND)> happened;
};

TEST_F(LockRules, UnderTheLockNoProcedureIsCalledAndAWaitIsReported) {
  // A thread timer with no window; its id goes into the hand-built WM_TIMER below.
  const UINT_PTR timer = SetTimer(NULL, 0, 1000, &LockRules::CountTimer);
  ASSERT_NE(timer, 0u);
  const ForbiddenCall calls[] = {
      {"a window procedure",
       [](HWND window) { platform::CallWindowProcOf(window, kProbe, 0, 0); },
       [](HWND) { return s_probes > 0; }},
      {"a procedure called by its address",
       [](HWND window) { CallWindowProcW(&LockRules::CountingProc, window, kProbe, 0, 0); },
       [](HWND) { return s_probes > 0; }},
      {"a timer procedure",
       [timer](HWND) {
         // A WM_TIMER with no window, the id in wParam and the callback in lParam; dispatching it
         // calls CountTimer.
         const MSG msg{NULL, WM_TIMER, timer, reinterpret_cast<LPARAM>(&LockRules::CountTimer), 0,
                       {}};
         DispatchMessageW(&msg);
       },
       [](HWND) { return s_timerCalls > 0; }},
      // Outside a hook there is no next one: only the report shows.
      {"the next hook",
       [](HWND) {
         KBDLLHOOKSTRUCT key{'A', 0, 0, 0, 0};
         CallNextHookEx(NULL, HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&key));
       },
       nullptr},
      // A wait is reported and goes on: this one has nothing to wait for.
      {"a wait for another thread",
       [](HWND) {
         std::mutex mutex;
         platform::WaitQueue queue;
         std::unique_lock<std::mutex> lock(mutex);
         // The predicate holds at once, so the wait returns without blocking, yet entering it
         // under the lock is still reported.
         platform::WaitUntil(lock, queue, platform::kForever, [] { return true; });
       },
       nullptr},
  };
  // Under the lock each call must raise exactly one assertion and, where observable, have no
  // effect; then, without the lock, none and the effect. The braces release the lock before the
  // checks.
  for (const ForbiddenCall& forbidden : calls) {
    SCOPED_TRACE(forbidden.name);
    // The unlocked call of the previous case raised these, so they are cleared per case.
    s_probes = s_timerCalls = 0;
    testing_support::TraceCapture trace;
    {
      platform::LockedManager manager = platform::Manager().Lock();
      forbidden.call(m_window);
    }
    EXPECT_EQ(trace.AssertionCount(), 1);
    if (forbidden.happened) {
      EXPECT_FALSE(forbidden.happened(m_window)) << "refused";
    }
    trace.Clear();
    forbidden.call(m_window);
    EXPECT_EQ(trace.AssertionCount(), 0) << "allowed without the lock";
    if (forbidden.happened) {
      EXPECT_TRUE(forbidden.happened(m_window)) << "done without the lock";
    }
  }
  KillTimer(NULL, timer);
}

TEST_F(LockRules, WhatRunsWithTheLockLetGoAndTheGatheredNotificationsFollowTheRules) {
  testing_support::TraceCapture trace;
  {
    platform::LockedManager manager = platform::Manager().Lock();
    // The lock is let go for the call, so the procedure may run; the window's text W has length 1.
    const LRESULT answer = manager.Unlocked(
        [&] { return platform::CallWindowProcOf(m_window, WM_GETTEXTLENGTH, 0, 0); });
    EXPECT_EQ(answer, 1);
    // Sent once the lock is let go: the procedure may use the manager then (WM_SETTEXT sets
    // the window's text).
    manager.Sends().Add(MSG{m_window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Sent"), 0, {}});
    EXPECT_EQ(s_texts, 0) << "not while the lock is held";
  }
  // Leaving the block released the lock and delivered the gathered WM_SETTEXT, once, with no rule
  // broken.
  EXPECT_EQ(s_texts, 1);
  char16_t text[8] = {};
  GetWindowTextW(m_window, text, 8);
  EXPECT_EQ(std::u16string(text), u"Sent");
  EXPECT_EQ(trace.AssertionCount(), 0);
}

}  // namespace
