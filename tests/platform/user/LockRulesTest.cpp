#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <mutex>
#include <string>

#include "core/Clock.h"
#include "platform/user/Recorder.h"
#include "support/TraceCapture.h"
#include "support/WindowTest.h"
#include "user/WindowManager.h"

namespace {

using namespace user_tests;

class LockRules : public testing_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (!testing_support::kTracesOn) GTEST_SKIP() << "the rules are checked in debug builds";
    m_window = MakeRecorder(u"W", RECT{0, 0, 100, 100});
    ASSERT_TRUE(m_window);
    platform::RunUntilIdle();
    ClearReceived();
    s_timerCalls = 0;
  }

  static void CALLBACK CountTimer(HWND, UINT, UINT_PTR, DWORD) { ++s_timerCalls; }

  HWND m_window = NULL;
  static inline int s_timerCalls = 0;
};

// A call the lock rules forbid, and whether it did what it does (none: nothing to see).
struct ForbiddenCall {
  const char* name;
  std::function<void(HWND)> call;
  std::function<bool(HWND)> happened;
};

TEST_F(LockRules, UnderTheLockNoProcedureIsCalledAndAWaitIsReported) {
  const UINT_PTR timer = SetTimer(NULL, 0, 1000, &LockRules::CountTimer);
  ASSERT_NE(timer, 0u);
  static constexpr UINT kProbe = WM_USER + 7;
  const ForbiddenCall calls[] = {
      {"a window procedure",
       [](HWND window) { platform::CallWindowProcOf(window, kProbe, 0, 0); },
       [](HWND window) { return !ReceivedBy(window, {kProbe}).empty(); }},
      {"a procedure called by its address",
       [](HWND window) { CallWindowProcW(RecordingProc, window, kProbe, 0, 0); },
       [](HWND window) { return !ReceivedBy(window, {kProbe}).empty(); }},
      {"a timer procedure",
       [timer](HWND) {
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
         platform::WaitUntil(lock, queue, platform::kForever, [] { return true; });
       },
       nullptr},
  };
  for (const ForbiddenCall& forbidden : calls) {
    SCOPED_TRACE(forbidden.name);
    ClearReceived();
    s_timerCalls = 0;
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
    const LRESULT answer = manager.Unlocked(
        [&] { return platform::CallWindowProcOf(m_window, WM_GETTEXTLENGTH, 0, 0); });
    EXPECT_EQ(answer, 1);
    // Sent once the lock is let go: the procedure may use the manager then (WM_SETTEXT sets
    // the window's text).
    manager.Sends().Add(MSG{m_window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Sent"), 0, {}});
    EXPECT_TRUE(ReceivedBy(m_window, {WM_SETTEXT}).empty()) << "not while the lock is held";
  }
  EXPECT_EQ(ReceivedBy(m_window, {WM_SETTEXT}).size(), 1u);
  char16_t text[8] = {};
  GetWindowTextW(m_window, text, 8);
  EXPECT_EQ(std::u16string(text), u"Sent");
  EXPECT_EQ(trace.AssertionCount(), 0);
}

}  // namespace
