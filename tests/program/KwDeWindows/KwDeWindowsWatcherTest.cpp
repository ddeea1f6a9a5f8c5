// The watcher thread of the kiosk controller. It passes at 0, 500, 1000, ... after the
// controller starts; the tests change things between passes, so that no pass races them.
#include "support/KioskFixture.h"

namespace {

using namespace testing_support;

class Watcher : public KioskTest {
 protected:
  // The view's client rect, which shows whether the view follows the frame's size.
  CRect ViewClient() const {
    CRect rect;
    m_view->GetClientRect(&rect);
    return rect;
  }
};

struct TitleCase {
  const char* name;
  const char16_t* title;
  bool staysInFront;
};

// Only the exact title is left in front; a change of case, a trailing space, an empty title or
// another name are all taken over by the next pass.
const TitleCase kTitles[] = {
    {"Companion", u"Tovimar", true},         {"OtherCase", u"tovimar", false},
    {"TrailingSpace", u"Tovimar ", false},   {"EmptyTitle", u"", false},
    {"AnotherApplication", u"Notes", false},
};

class WatcherTitle : public Watcher, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(WatcherTitle, TakesTheForegroundFromEveryWindowButTheCompanion) {
  Start();
  RunUntilTime(100);
  platform::ForeignWindow other(GetParam().title);
  ASSERT_EQ(GetForegroundWindow(), other.Handle());
  // 600 is past the pass at 500, the first pass after the foreign window took the front at 100.
  RunUntilTime(600);
  if (GetParam().staysInFront) {
    EXPECT_EQ(GetForegroundWindow(), other.Handle());
    EXPECT_TRUE(TaskBarVisible()) << "a pass leaves the companion and its taskbar alone";
  } else {
    EXPECT_EQ(GetForegroundWindow(), m_frame->m_hWnd);
    EXPECT_FALSE(TaskBarVisible());
  }
  // Either way, the pass keeps the frame over the whole screen.
  EXPECT_EQ(FrameRect(), CRect(0, 0, 480, 640));
}

INSTANTIATE_TEST_SUITE_P(Titles, WatcherTitle, ::testing::ValuesIn(kTitles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Watcher, APassWithNoWindowInFrontBringsTheProgramBack) {
  Start();
  RunUntilTime(100);
  m_frame->ShowWindow(SW_HIDE);
  // Hiding the only program window leaves no foreground window.
  ASSERT_EQ(GetForegroundWindow(), HWND{NULL});
  RunUntilTime(600);
  EXPECT_TRUE(m_frame->IsWindowVisible());
  EXPECT_EQ(GetForegroundWindow(), m_frame->m_hWnd);
}

TEST_F(Watcher, FirstPassPutsTheProgramOverTheWholeScreen) {
  // Before Start, the frame sits below the 26-pixel taskbar.
  ASSERT_EQ(FrameRect(), CRect(0, 26, 480, 640));
  ASSERT_TRUE(TaskBarVisible());
  Start();
  RunUntilTime(100);
  EXPECT_TRUE(Traced(m_traces, "CKwDeWindows::TimingThread starting...\n"));
  EXPECT_EQ(FrameRect(), CRect(0, 0, 480, 640));
  EXPECT_EQ(ViewClient(), CRect(0, 0, 480, 640));
  EXPECT_FALSE(TaskBarVisible());
  EXPECT_FALSE(IsWindowVisible(FindWindowW(u"MS_SIPBUTTON", NULL)));
}

// The screen's width but another height is not the whole screen.
TEST_F(Watcher, BehindTheCompanionTheProgramIsKeptFullScreenButNotBroughtToTheFront) {
  Start();
  RunUntilTime(100);
  platform::ForeignWindow companion(u"Tovimar");
  m_frame->MoveWindow(0, 0, 480, 600, FALSE);
  testing_support::RunUntilIdle();
  ASSERT_EQ(ViewClient(), CRect(0, 0, 480, 600));
  ASSERT_TRUE(TaskBarVisible());
  // The pass at 500 restores 480 by 640 and hides the taskbar, yet leaves the companion in front.
  RunUntilTime(600);
  EXPECT_EQ(FrameRect(), CRect(0, 0, 480, 640));
  EXPECT_EQ(ViewClient(), CRect(0, 0, 480, 640));
  EXPECT_FALSE(TaskBarVisible());
  EXPECT_EQ(GetForegroundWindow(), companion.Handle());
}

TEST_F(Watcher, StopsCleanlyWhileItSleepsWithoutAnotherPass) {
  Start();
  // 1250 falls between the passes at 1000 and 1500, so the size change below is what a further
  // pass would undo.
  RunUntilTime(1250);
  m_frame->MoveWindow(0, 0, 480, 600, FALSE);
  testing_support::RunUntilIdle();
  Stop();
  EXPECT_GE(platform::Now(), 1500u) << "the watcher ends at the end of its sleep";
  EXPECT_LE(platform::Now(), 1600u);
  EXPECT_TRUE(Traced(m_traces, "========> StopMyThreads (1 threads)...\n"));
  EXPECT_TRUE(Traced(m_traces, "========> Stop...\n"));
  EXPECT_TRUE(Traced(m_traces, "CKwDeWindows::TimingThread exiting...\n"));
  EXPECT_EQ(FrameRect(), CRect(0, 0, 480, 600)) << "no pass after the stop";
}

// StopMyThreads waits without serving messages; the watcher's window calls never need the
// GUI thread, so a pass always reaches the next KeepRunning and the stop cannot hang.
TEST_F(Watcher, ItsWindowCallsCompleteWhileTheGuiThreadServesNothing) {
  Start();
  RunUntilTime(100);
  m_frame->MoveWindow(0, 0, 240, 320, FALSE);
  m_frame->ShowWindow(SW_HIDE);
  // The GUI thread sleeps 1000 ms without serving messages across the passes at 500 and 1000,
  // which still restore place, visibility and foreground.
  platform::SleepMs(1000);
  EXPECT_EQ(FrameRect(), CRect(0, 0, 480, 640));
  EXPECT_TRUE(m_frame->IsWindowVisible());
  EXPECT_EQ(GetForegroundWindow(), m_frame->m_hWnd);
  Stop();
  EXPECT_TRUE(Traced(m_traces, "CKwDeWindows::TimingThread exiting...\n"));
}

}  // namespace
