/*
 * Checks the window manager's rules: z-order and foreground with the shell's two windows held on
 * top, child placement in the parent's client area, destruction order, and how calls from a thread
 * other than a window's owner behave. A window belongs to the thread that made it. That thread's
 * calls send notifications at once, while another thread's calls change the window at once but
 * queue the notifications for the owner, and only the owner may destroy it. Windows left by a
 * thread that ends go with it, which LiveWindowCount confirms.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "core/RegisteredThread.h"
#include "support/Recorder.h"
#include "support/WindowTest.h"
#include "user/LiveCounts.h"

namespace {

using namespace testing_support;

class Windows : public testing_support::WindowTest {};

// Walks the top-level z-order from the top with GW_HWNDNEXT until it returns NULL, listing every
// top-level window front first.
std::vector<HWND> TopLevelOrder() {
  std::vector<HWND> order;
  for (HWND window = GetTopWindow(NULL); window; window = GetWindow(window, GW_HWNDNEXT))
    order.push_back(window);
  return order;
}

TEST_F(Windows, NewAndActivatedWindowsComeToTheFrontBehindTheShell) {
  const HWND back = MakeRecorder(u"Back", RECT{0, 0, 100, 100});
  const HWND front = MakeRecorder(u"Front", RECT{0, 0, 100, 100});
  const HWND taskBar = FindWindowW(u"HHTaskBar", NULL);
  // Looked up in lower case, so class names match without letter case.
  const HWND sipButton = FindWindowW(u"ms_sipbutton", NULL);
  ASSERT_TRUE(taskBar && sipButton);
  // The shell's two windows stay above every program window; among those, the newest is frontmost
  // and takes the foreground.
  EXPECT_EQ(TopLevelOrder(), (std::vector<HWND>{taskBar, sipButton, front, back}));
  EXPECT_EQ(GetForegroundWindow(), front);

  EXPECT_TRUE(SetForegroundWindow(back));
  EXPECT_EQ(TopLevelOrder(), (std::vector<HWND>{taskBar, sipButton, back, front}));
  EXPECT_EQ(GetForegroundWindow(), back);
  EXPECT_EQ(FindWindowW(NULL, u"FRONT"), front) << "titles compare without letter case";
  EXPECT_FALSE(SetForegroundWindow(taskBar)) << "the shell's windows never take the foreground";

  // ShowWindow returns the earlier visibility: TRUE here because back was shown, FALSE at the next
  // call because back is hidden.
  EXPECT_TRUE(ShowWindow(back, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(back));
  EXPECT_EQ(GetForegroundWindow(), front) << "the next visible window takes the foreground";
  EXPECT_FALSE(ShowWindow(back, SW_SHOWNA));
  EXPECT_EQ(GetForegroundWindow(), front) << "SW_SHOWNA does not activate";
  EXPECT_TRUE(DestroyWindow(front));
  EXPECT_TRUE(DestroyWindow(back));
  // With every program window gone there is no foreground window, since the shell windows cannot
  // take it.
  EXPECT_EQ(GetForegroundWindow(), HWND{NULL});
  EXPECT_EQ(platform::LiveWindowCount(), 0);
}

TEST_F(Windows, ChildWindowsSitInTheirParentsClientArea) {
  const HWND parent = MakeRecorder(u"Parent", RECT{10, 20, 110, 220});
  // The rect (5,6)-(55,56) is relative to the parent's client origin at (10,20), giving screen
  // (15,26)-(65,76); 7 is the child's control id.
  const HWND child = MakeRecorder(u"Child", RECT{5, 6, 55, 56}, WS_CHILD | WS_VISIBLE, parent, 7);
  RECT rect{};
  EXPECT_TRUE(GetWindowRect(child, &rect));
  EXPECT_TRUE(SameRect(rect, RECT{15, 26, 65, 76}));
  EXPECT_TRUE(GetClientRect(child, &rect));
  EXPECT_TRUE(SameRect(rect, RECT{0, 0, 50, 50}));
  POINT point{1, 2};
  // Child client (1,2) is screen (16,28), and in the parent's client that is (6,8).
  EXPECT_TRUE(ClientToScreen(child, &point));
  EXPECT_EQ(point.x, 16);
  EXPECT_EQ(point.y, 28);
  EXPECT_TRUE(ScreenToClient(parent, &point));
  EXPECT_EQ(point.x, 6);
  EXPECT_EQ(point.y, 8);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_EQ(GetParent(parent), HWND{NULL});
  EXPECT_EQ(GetWindow(parent, GW_CHILD), child);
  EXPECT_EQ(GetDlgItem(parent, 7), child);
  EXPECT_EQ(GetDlgCtrlID(child), 7);

  ShowWindow(parent, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(child)) << "a child of a hidden window is not visible";
  // EnableWindow returns whether the window was disabled before: FALSE the first time, TRUE once
  // disabling has taken effect.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_TRUE(EnableWindow(child, TRUE)) << "it was disabled";
  EXPECT_TRUE(IsWindowEnabled(child));

  ClearReceived();
  DestroyWindow(parent);
  std::vector<UINT> order;
  // Maps each WM_DESTROY or WM_NCDESTROY to 1 for the parent and 2 for the child, in the order
  // received.
  for (const Received& r : g_received)
    if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
      order.push_back(r.window == parent ? 1 : 2);
  EXPECT_EQ(order, (std::vector<UINT>{1, 2, 2, 1}))
      << "WM_DESTROY parent first, WM_NCDESTROY child first";
  EXPECT_FALSE(IsWindow(child));
  // Calls on a destroyed handle fail and set ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_FALSE(GetWindowRect(child, &rect)) << "a stale handle fails";
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_WINDOW_HANDLE});
}

TEST_F(Windows, TheOwnersCallsSendItsNotificationsAtOnce) {
  const HWND window = MakeRecorder(u"W", RECT{0, 0, 100, 100});
  ClearReceived();
  EXPECT_TRUE(MoveWindow(window, 10, 20, 200, 100, FALSE));
  EXPECT_EQ(MessageNumbers(ReceivedBy(window)), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
  // WM_SIZE's lParam packs the new width in the low word and the height in the high word.
  EXPECT_EQ(ReceivedBy(window)[1].lParam, MAKELPARAM(200, 100));
  ClearReceived();
  EXPECT_TRUE(MoveWindow(window, 10, 20, 200, 100, TRUE));
  EXPECT_TRUE(ReceivedBy(window).empty()) << "an unchanged place gives no notification";
  DestroyWindow(window);
}

// A call from another thread changes the window at once and never waits for its owner,
// which handles the notifications later, before its posted messages.
TEST_F(Windows, AnotherThreadsCallsChangeTheWindowAtOnceAndQueueTheNotifications) {
  const HWND window = MakeRecorder(u"W", RECT{0, 0, 100, 100});
  PostMessageW(window, WM_USER, 0, 0);
  ClearReceived();
  platform::RegisteredThread other([&] {
    MoveWindow(window, 0, 0, 300, 400, FALSE);
    ShowWindow(window, SW_HIDE);
    SetWindowTextW(window, u"Renamed");
  });
  other.Join();
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_TRUE(SameRect(rect, RECT{0, 0, 300, 400}));
  EXPECT_FALSE(IsWindowVisible(window));
  WCHAR title[16];
  EXPECT_EQ(GetWindowTextW(window, title, 16), 7);
  EXPECT_EQ(std::u16string(title), u"Renamed");
  // Until the owner's loop runs, none of the notifications has reached the window.
  EXPECT_TRUE(ReceivedBy(window).empty());

  testing_support::RunUntilIdle();
  // Filtered to these four, so other messages the calls produce do not disturb the order checked.
  EXPECT_EQ(MessageNumbers(ReceivedBy(window, {WM_SIZE, WM_SHOWWINDOW, WM_ACTIVATE, WM_USER})),
            (std::vector<UINT>{WM_SIZE, WM_SHOWWINDOW, WM_ACTIVATE, WM_USER}));
  DestroyWindow(window);
}

// The owner moves its window where another thread has just moved it: the move changes
// nothing, but what the other thread's move means for the window comes at once, as the
// owner's own move would have, so that the owner's layout after its move is the moved one.
TEST_F(Windows, TheOwnersMoveToWhereAnotherThreadMovedItSendsThatMovesNotificationsAtOnce) {
  const HWND window = MakeRecorder(u"W", RECT{0, 0, 100, 100});
  platform::RegisteredThread([&] { MoveWindow(window, 10, 0, 300, 400, FALSE); }).Join();
  ClearReceived();
  // MoveWindow returns TRUE though the place is unchanged, and both notifications are sent during
  // the call.
  EXPECT_TRUE(MoveWindow(window, 10, 0, 300, 400, FALSE));
  const std::vector<Received> received = ReceivedBy(window, {WM_MOVE, WM_SIZE});
  EXPECT_EQ(MessageNumbers(received), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].lParam, MAKELPARAM(300, 400));
  testing_support::RunUntilIdle();
  // The count stays at 2 after the loop runs, so the notifications queued by the other thread's
  // move are not delivered on top.
  EXPECT_EQ(ReceivedBy(window, {WM_MOVE, WM_SIZE}).size(), 2u) << "and not again";
  DestroyWindow(window);
}

TEST_F(Windows, OnlyTheOwnerDestroysAWindow) {
  const HWND window = MakeRecorder(u"W", RECT{0, 0, 100, 100});
  // Starts TRUE so that the FALSE result shows the foreign call failed.
  BOOL destroyed = TRUE;
  platform::RegisteredThread([&] { destroyed = DestroyWindow(window); }).Join();
  EXPECT_FALSE(destroyed);
  EXPECT_TRUE(IsWindow(window));
  DestroyWindow(window);
}

TEST_F(Windows, WindowsOfAThreadThatEndsGoWithIt) {
  // The thread makes a window and ends without destroying it.
  platform::RegisteredThread([] { MakeRecorder(u"Left behind", RECT{0, 0, 10, 10}); }).Join();
  EXPECT_EQ(FindWindowW(NULL, u"Left behind"), HWND{NULL});
  EXPECT_EQ(platform::LiveWindowCount(), 0);
}

}  // namespace
