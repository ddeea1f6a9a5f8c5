/*
 * Tests a thread's message queue: the order GetMessageW takes each kind of message in, what
 * PeekMessageW's filters leave or take, SendMessageW across threads (including a send back to the
 * waiting sender and a window destroyed before the send is served), filtered waits on the virtual
 * clock while timers are due, WM_QUIT coming through any filter, where TranslateMessage puts
 * WM_CHAR, and posting order.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

#include "core/RegisteredThread.h"
#include "support/Recorder.h"
#include "support/WindowTest.h"

namespace {

using namespace testing_support;

class Messages : public testing_support::WindowTest {};

TEST_F(Messages, GetMessageTakesNotificationsPostedInputQuitPaintThenTimers) {
  // Clear of the shell's windows, which would repaint over it.
  const HWND window = MakeRecorder(u"W", RECT{0, 100, 100, 200});
  testing_support::RunUntilIdle();
  // The 10 ms timer is made due by advancing the virtual clock 20 ms, before everything else is
  // queued in the reverse of the order expected.
  SetTimer(window, 1, 10, NULL);
  platform::AdvanceVirtualClock(20);
  InvalidateRect(window, NULL, FALSE);
  PostQuitMessage(3);
  testing_support::InjectKey('A', true);
  PostMessageW(window, WM_USER, 0, 0);
  // A move made by another thread reaches this one as a notification, which comes before all else.
  platform::RegisteredThread([&] { MoveWindow(window, 5, 105, 100, 100, FALSE); }).Join();

  std::vector<UINT> order;
  MSG msg;
  for (int i = 0; i < 6; ++i) {
    // GetMessageW answers FALSE for WM_QUIT with the exit code in wParam; the loop goes on to take
    // the paint and the timer behind it.
    if (!GetMessageW(&msg, NULL, 0, 0)) {
      EXPECT_EQ(msg.wParam, WPARAM{3});
      order.push_back(WM_QUIT);
      continue;
    }
    EXPECT_EQ(msg.hwnd, window);
    order.push_back(msg.message);
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_MOVE, WM_USER, WM_KEYDOWN, WM_QUIT, WM_PAINT, WM_TIMER}));
  EXPECT_FALSE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) << "the paint was validated";
  KillTimer(window, 1);
  DestroyWindow(window);
}

TEST_F(Messages, PeekMessageLeavesOrTakesWhatTheFilterChooses) {
  const HWND window = MakeRecorder(u"W", RECT{0, 0, 100, 100});
  testing_support::RunUntilIdle();
  PostMessageW(window, WM_USER + 1, 0, 0);
  PostMessageW(NULL, WM_USER + 2, 0, 0);
  MSG msg;
  // The range filter takes the thread's message out ahead of the earlier window message.
  ASSERT_TRUE(PeekMessageW(&msg, NULL, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, HWND{NULL}) << "a message posted to no window is the thread's";
  // PM_NOREMOVE leaves the message queued, so the window-filtered peek then takes it.
  ASSERT_TRUE(PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, UINT{WM_USER + 1});
  ASSERT_TRUE(PeekMessageW(&msg, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT{WM_USER + 1});
  EXPECT_FALSE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
  DestroyWindow(window);
  EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0)) << "a stale handle";
}

// Answers WM_USER + 5 by sending WM_GETTEXTLENGTH to the window in lParam.
LRESULT CALLBACK RelayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // With the sender's window titled Four this answers 100 + 4 = 104.
  if (message == WM_USER + 5)
    return 100 + SendMessageW(reinterpret_cast<HWND>(lParam), WM_GETTEXTLENGTH, 0, 0);
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(Messages, SendMessageFromAnotherThreadIsHandledByTheOwnerAndCannotDeadlock) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = RelayProc;
  windowClass.lpszClassName = u"Relay";
  RegisterClassW(&windowClass);
  const HWND relay =
      CreateWindowExW(0, u"Relay", u"Relay", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
  std::atomic<bool> done{false};
  LRESULT length = 0;
  LRESULT relayed = 0;
  platform::RegisteredThread sender([&] {
    const HWND own = MakeRecorder(u"Four", RECT{0, 0, 10, 10}, WS_POPUP);
    // Relay's text has length 5.
    length = SendMessageW(relay, WM_GETTEXTLENGTH, 0, 0);
    // The owner sends back to this thread while it waits: it serves that meanwhile.
    relayed = SendMessageW(relay, WM_USER + 5, 0, reinterpret_cast<LPARAM>(own));
    DestroyWindow(own);
    done = true;
    // Gives the test thread a message to wake for, so its RunUntil checks done again.
    PostMessageW(relay, WM_NULL, 0, 0);
  });
  EXPECT_TRUE(testing_support::RunUntil([&] { return done.load(); }, 10000));
  sender.Join();
  EXPECT_EQ(length, 5);
  EXPECT_EQ(relayed, 104);
  DestroyWindow(relay);
}

TEST_F(Messages, ASenderWaitingForAWindowThatGoesGetsZero) {
  const HWND window = MakeRecorder(u"Seven", RECT{0, 100, 10, 110});
  LRESULT result = -1;
  platform::RegisteredThread sender([&] {
    // The test thread is asleep, not pumping, when this send arrives, so it stays unserved until
    // the window is destroyed.
    platform::SleepMs(10);
    result = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  });
  platform::SleepMs(20);
  DestroyWindow(window);
  sender.Join();
  EXPECT_EQ(result, 0) << "not served: the window went first";
}

// A filtered wait while a timer the filter leaves out is due, or falls due meanwhile: it
// must sleep until the message it may take comes, so that the thread that posts it can run.
TEST_F(Messages, AFilteredWaitSleepsUntilSomethingItMayTakeComes) {
  struct Case {
    const char* name;
    UINT timerElapse;
    platform::Millis advanceFirst;
    bool windowFilter;  // else a range filter
  };
  // Before the wait: a 10 ms timer with the clock advanced 20 ms is already due. During the wait:
  // a 50 ms timer falls due inside the 100 ms the poster sleeps.
  const Case cases[] = {
      {"due before the wait, range", 10, 20, false},
      {"due during the wait, range", 50, 0, false},
      {"due before the wait, window", 10, 20, true},
      {"due during the wait, window", 50, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND timed = MakeRecorder(u"Timed", RECT{0, 100, 10, 110});
    const HWND awaited = MakeRecorder(u"Awaited", RECT{20, 100, 30, 110});
    testing_support::RunUntilIdle();
    SetTimer(timed, 1, c.timerElapse, NULL);
    platform::AdvanceVirtualClock(c.advanceFirst);
    const platform::Millis start = platform::Now();
    platform::RegisteredThread poster([&] {
      platform::SleepMs(100);
      PostMessageW(awaited, WM_USER, 7, 0);
    });
    MSG msg;
    if (c.windowFilter)
      ASSERT_TRUE(GetMessageW(&msg, awaited, 0, 0));
    else
      ASSERT_TRUE(GetMessageW(&msg, NULL, WM_USER, WM_USER));
    poster.Join();
    EXPECT_EQ(msg.message, UINT{WM_USER});
    EXPECT_EQ(msg.wParam, WPARAM{7});
    // The wait ended exactly when the post came 100 ms later, not when the excluded timer was due.
    EXPECT_EQ(platform::Now(), start + 100);
    // The timer the filter left out is still there for an unfiltered loop.
    ASSERT_TRUE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT{WM_TIMER});
    EXPECT_EQ(msg.hwnd, timed);
    DestroyWindow(timed);
    DestroyWindow(awaited);
  }
}

TEST_F(Messages, AFilteredWaitStillWakesForATimerItMayTake) {
  const HWND window = MakeRecorder(u"W", RECT{0, 100, 10, 110});
  const HWND other = MakeRecorder(u"Other", RECT{20, 100, 30, 110});
  testing_support::RunUntilIdle();
  SetTimer(other, 1, 30, NULL);
  SetTimer(window, 2, 50, NULL);
  MSG msg;
  // The window filter with a WM_TIMER range passes over other's timer at 30 ms and wakes for this
  // window's at 50 ms.
  ASSERT_TRUE(GetMessageW(&msg, window, WM_TIMER, WM_TIMER));
  EXPECT_EQ(msg.wParam, WPARAM{2});
  EXPECT_EQ(platform::Now(), platform::Millis{50});
  DestroyWindow(window);
  DestroyWindow(other);
}

TEST_F(Messages, WmQuitComesWhateverTheFilter) {
  const HWND window = MakeRecorder(u"W", RECT{0, 100, 10, 110});
  const HWND other = MakeRecorder(u"Other", RECT{20, 100, 30, 110});
  testing_support::RunUntilIdle();
  struct Filter {
    HWND window;
    UINT min, max;
  };
  // Each filter leaves out both the posted WM_USER and, by range or by window, WM_QUIT itself.
  const Filter filters[] = {
      {NULL, WM_USER + 1, WM_USER + 1},
      {NULL, WM_PAINT, WM_PAINT},
      {other, 0, 0},
      {other, WM_KEYFIRST, WM_KEYLAST},
  };
  for (const Filter& f : filters) {
    SCOPED_TRACE(f.min);
    PostMessageW(window, WM_USER, 0, 0);
    PostQuitMessage(4);
    MSG msg;
    // The quit shows through the filter without being taken; GetMessageW then takes it, answering
    // FALSE with code 4.
    ASSERT_TRUE(PeekMessageW(&msg, f.window, f.min, f.max, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT{WM_QUIT});
    EXPECT_EQ(GetMessageW(&msg, f.window, f.min, f.max), FALSE);
    EXPECT_EQ(msg.message, UINT{WM_QUIT});
    EXPECT_EQ(msg.wParam, WPARAM{4});
    ASSERT_TRUE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT{WM_USER}) << "the filtered posted message is still there";
    EXPECT_FALSE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) << "the quit was taken";
  }
  DestroyWindow(window);
  DestroyWindow(other);
}

TEST_F(Messages, TranslateMessagePostsWmCharBehindWhatWasPostedBefore) {
  const HWND window = MakeRecorder(u"W", RECT{0, 100, 10, 110});
  testing_support::RunUntilIdle();
  PostMessageW(window, WM_USER, 0, 0);
  const MSG key{window, WM_KEYDOWN, 'A', 1, 0, {}};
  // Turns the key down into a WM_CHAR posted behind WM_USER and ahead of the next post.
  EXPECT_TRUE(TranslateMessage(&key));
  PostMessageW(window, WM_USER + 1, 0, 0);
  std::vector<UINT> order;
  MSG msg;
  while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) order.push_back(msg.message);
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_CHAR, WM_USER + 1}));
  DestroyWindow(window);
}

TEST_F(Messages, PostedMessagesComeOutInTheOrderTheyWerePosted) {
  const HWND window = MakeRecorder(u"W", RECT{0, 100, 100, 200});
  testing_support::RunUntilIdle();
  PostMessageW(window, WM_USER + 1, 0, 0);
  // A message for the thread rather than a window shares the one queue and keeps its place among
  // the window's.
  PostMessageW(NULL, WM_USER + 2, 0, 0);
  PostMessageW(window, WM_USER + 3, 0, 0);
  std::vector<UINT> order;
  MSG msg;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(GetMessageW(&msg, NULL, 0, 0));
    order.push_back(msg.message);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
  DestroyWindow(window);
}

}  // namespace
