/*
 * Checks timers on a virtual clock. Thread timers run their procedure from the message loop,
 * window timers post WM_TIMER to their window, and LiveTimerCount shows any timer left alive. Tick
 * and Tick32 append (identifier, time) pairs to the shared g_ticks, which each test clears first;
 * the time is the virtual clock at the tick, so the expected lists read as a schedule. RunFor
 * moves the clock while serving the loop, and AdvanceVirtualClock moves it without serving, which
 * models a busy thread.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>
#include <vector>

#include "core/RegisteredThread.h"
#include "support/Recorder.h"
#include "support/WindowTest.h"
#include "user/LiveCounts.h"

namespace {

using namespace testing_support;

class Timers : public testing_support::WindowTest {};

// Shared by both procedures and never cleared by the fixture, so each test clears it before
// setting a timer.
std::vector<std::pair<UINT_PTR, DWORD>> g_ticks;

void CALLBACK Tick(HWND, UINT message, UINT_PTR id, DWORD time) {
  EXPECT_EQ(message, UINT{WM_TIMER});
  g_ticks.emplace_back(id, time);
}

// Takes the identifier as a 32-bit UINT and records without checking the message.
void CALLBACK Tick32(HWND, UINT, UINT id, DWORD time) { g_ticks.emplace_back(id, time); }

TEST_F(Timers, AThreadTimerCallsItsProcedureFromTheLoopOnItsBeat) {
  g_ticks.clear();
  const UINT_PTR first = SetTimer(NULL, 0, 1000, Tick);
  const UINT_PTR second = SetTimer(NULL, 0, 1500, Tick32);
  ASSERT_NE(first, 0u);
  EXPECT_NE(second, first) << "the layer picks a new identifier for each";
  testing_support::RunFor(3000);
  // Both timers are due at 3000, and the one set first ticks first.
  EXPECT_EQ(g_ticks,
            (std::vector<std::pair<UINT_PTR, DWORD>>{
                {first, 1000}, {second, 1500}, {first, 2000}, {first, 3000}, {second, 3000}}));
  EXPECT_TRUE(KillTimer(NULL, first));
  EXPECT_TRUE(KillTimer(NULL, second));
  // A timer already killed is gone, so killing it again fails.
  EXPECT_FALSE(KillTimer(NULL, first));
  g_ticks.clear();
  testing_support::RunFor(3000);
  EXPECT_TRUE(g_ticks.empty());
  EXPECT_EQ(platform::LiveTimerCount(), 0);
}

TEST_F(Timers, ABusyThreadGetsOneTickNotABurst) {
  g_ticks.clear();
  const UINT_PTR id = SetTimer(NULL, 0, 100, Tick);
  // The clock jumps past five periods without the loop running; the missed ticks collapse into one
  // at 550, and the next comes one period later at 650.
  platform::AdvanceVirtualClock(550);
  testing_support::RunFor(100);
  EXPECT_EQ(g_ticks, (std::vector<std::pair<UINT_PTR, DWORD>>{{id, 550}, {id, 650}}));
  KillTimer(NULL, id);
}

TEST_F(Timers, AWindowTimerPostsWmTimerAndGoesWithItsWindow) {
  const HWND window = MakeRecorder(u"W", RECT{0, 0, 10, 10});
  // A window timer keeps the caller's identifier, 42, instead of picking one.
  EXPECT_EQ(SetTimer(window, 42, 200, NULL), UINT_PTR{42});
  ClearReceived();
  // 450 ms at a 200 ms period gives ticks at 200 and 400 only.
  testing_support::RunFor(450);
  const std::vector<Received> timers = ReceivedBy(window, {WM_TIMER});
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(timers[0].wParam, WPARAM{42});
  DestroyWindow(window);
  // Destroying the window also ends its timer.
  EXPECT_EQ(platform::LiveTimerCount(), 0);
}

TEST_F(Timers, APostedWmTimerCallsNoProcedureOfItsOwn) {
  g_ticks.clear();
  const UINT_PTR id = SetTimer(NULL, 0, 1000, Tick);
  // The lParam carries a procedure pointer, yet with the live timer's identifier or with an
  // unknown one, g_ticks stays empty.
  PostMessageW(NULL, WM_TIMER, id, reinterpret_cast<LPARAM>(&Tick32));
  PostMessageW(NULL, WM_TIMER, id + 1, reinterpret_cast<LPARAM>(&Tick));
  testing_support::RunUntilIdle();
  EXPECT_TRUE(g_ticks.empty()) << "only a live timer's own procedure is ever called";
  KillTimer(NULL, id);
}

TEST_F(Timers, AWindowOfAnotherThreadTakesNoTimer) {
  const HWND window = MakeRecorder(u"W", RECT{0, 0, 10, 10});
  // Starts at 1 so that a zero return from the other thread is visible.
  UINT_PTR made = 1;
  DWORD error = 0;
  platform::RegisteredThread([&] {
    made = SetTimer(window, 5, 100, NULL);
    error = GetLastError();
  }).Join();
  EXPECT_EQ(made, UINT_PTR{0});
  EXPECT_EQ(error, DWORD{ERROR_ACCESS_DENIED});
  EXPECT_EQ(platform::LiveTimerCount(), 0);
  EXPECT_EQ(SetTimer(window, 5, 100, NULL), UINT_PTR{5}) << "its own thread may";
  DestroyWindow(window);
}

}  // namespace
