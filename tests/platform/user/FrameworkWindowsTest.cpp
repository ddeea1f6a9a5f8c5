/*
 * Tests MFC frames and views on the platform's window system. The fixture creates a TestFrame with
 * a TestView as its first pane, lays it out, shows it and runs messages until idle. Teardown
 * destroys the frame if the test has not, then checks that both objects deleted themselves and
 * that no window is left. The destroyed flags point into the fixture and are set by each
 * destructor, because the framework, not the test, deletes these objects.
 */
#include <afxwin.h>
#include <gtest/gtest.h>

#include <atomic>

#include "core/RegisteredThread.h"
#include "mfc/MainWindow.h"
#include "support/WindowTest.h"
#include "user/LiveCounts.h"

namespace {

class TestView : public CView {
 public:
  explicit TestView(bool* destroyed) : m_destroyed(destroyed) {}
  ~TestView() override { *m_destroyed = true; }
  // Counts draws and keeps the DC handle, so the paint test can see that OnDraw ran once, on a
  // real DC.
  void OnDraw(CDC* pDC) override {
    ++m_draws;
    m_drawnOn = pDC->GetSafeHdc();
  }
  int m_draws = 0;
  HDC m_drawnOn = NULL;

 private:
  bool* m_destroyed;
};

class TestFrame : public CFrameWnd {
 public:
  explicit TestFrame(bool* destroyed) : m_destroyed(destroyed) {}
  ~TestFrame() override { *m_destroyed = true; }

 private:
  bool* m_destroyed;
};

class FrameworkWindows : public testing_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    m_frame = new TestFrame(&m_frameDestroyed);
    ASSERT_TRUE(m_frame->Create(NULL, _T("Vandrel")));
    m_view = new TestView(&m_viewDestroyed);
    // Created with an empty rectangle: as AFX_IDW_PANE_FIRST, it is the pane that RecalcLayout
    // stretches over the frame's client area.
    ASSERT_TRUE(
        m_view->Create(NULL, NULL, WS_VISIBLE, CRect(0, 0, 0, 0), m_frame, AFX_IDW_PANE_FIRST));
    m_frame->RecalcLayout();
    m_frame->ShowWindow(SW_SHOW);
    testing_support::RunUntilIdle();
  }
  void TearDown() override {
    // The main-window test has already destroyed the frame, so it is only destroyed here if that
    // has not happened.
    if (!m_frameDestroyed) m_frame->DestroyWindow();
    EXPECT_TRUE(m_frameDestroyed && m_viewDestroyed) << "frames and views delete themselves";
    EXPECT_EQ(platform::LiveWindowCount(), 0);
    WindowTest::TearDown();
  }

  CRect ViewClient() const {
    CRect rect;
    m_view->GetClientRect(&rect);
    return rect;
  }

  TestFrame* m_frame = nullptr;
  TestView* m_view = nullptr;
  bool m_frameDestroyed = false;
  bool m_viewDestroyed = false;
};

TEST_F(FrameworkWindows, TheViewFillsTheFramesClientAreaAndFollowsItsSize) {
  CRect frame;
  m_frame->GetWindowRect(&frame);
  // A frame from 26 to 640 gives a client area 614 high, which the view fills entirely.
  EXPECT_EQ(frame, CRect(0, 26, 480, 640)) << "the default place is below the taskbar";
  EXPECT_EQ(ViewClient(), CRect(0, 0, 480, 614));
  EXPECT_EQ(m_view->GetParentFrame(), m_frame);
  EXPECT_EQ(m_frame->GetParentFrame(), nullptr);
  EXPECT_EQ(m_view->GetParent(), m_frame);
  EXPECT_EQ(CWnd::FromHandle(m_view->m_hWnd), m_view);

  // The frame is resized from another thread, but the view keeps its old size until the frame's
  // own thread runs its messages.
  platform::RegisteredThread([this] {
    ::MoveWindow(m_frame->m_hWnd, 0, 0, 480, 640, FALSE);
  }).Join();
  EXPECT_EQ(ViewClient(), CRect(0, 0, 480, 614)) << "the frame's thread lays it out";
  testing_support::RunUntilIdle();
  EXPECT_EQ(ViewClient(), CRect(0, 0, 480, 640));
}

TEST_F(FrameworkWindows, InvalidateBringsOnDrawThroughAPaintDcThatValidates) {
  m_view->m_draws = 0;
  m_view->Invalidate(FALSE);
  testing_support::RunUntilIdle();
  EXPECT_EQ(m_view->m_draws, 1);
  EXPECT_NE(m_view->m_drawnOn, HDC{NULL});
  // Drawing through the paint DC empties the update region, so the next RunUntilIdle draws nothing
  // more.
  EXPECT_FALSE(::GetUpdateRect(m_view->m_hWnd, NULL, FALSE));
  testing_support::RunUntilIdle();
  EXPECT_EQ(m_view->m_draws, 1);
}

TEST_F(FrameworkWindows, TheMainWindowIsTheSameInEveryThreadAndItsEndEndsTheLoop) {
  platform::SetMainWindow(m_frame);
  std::atomic<CWnd*> seen{nullptr};
  AfxBeginThread(
      [](LPVOID param) -> UINT {
        static_cast<std::atomic<CWnd*>*>(param)->store(AfxGetMainWnd());
        return 0;
      },
      &seen);
  // The thread stores what AfxGetMainWnd gives it there, and RunUntil waits up to 1000 ms for the
  // store.
  EXPECT_TRUE(testing_support::RunUntil([&] { return seen.load() != nullptr; }, 1000));
  EXPECT_EQ(seen.load(), m_frame);

  m_frame->DestroyWindow();
  EXPECT_TRUE(m_frameDestroyed);
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
  MSG msg;
  // Destroying the main window posted WM_QUIT, so GetMessageW returns FALSE.
  EXPECT_FALSE(GetMessageW(&msg, NULL, 0, 0)) << "WM_QUIT";
}

TEST_F(FrameworkWindows, AnotherApplicationsWindowGetsATemporaryObject) {
  platform::ForeignWindow companion(u"Tovimar");
  CWnd* pForeground = CWnd::GetForegroundWindow();
  ASSERT_NE(pForeground, nullptr);
  EXPECT_EQ(pForeground->m_hWnd, companion.Handle());
  // A window of another application has no permanent CWnd. FromHandle returns the same temporary
  // object that GetForegroundWindow returned.
  EXPECT_EQ(CWnd::FromHandlePermanent(companion.Handle()), nullptr);
  EXPECT_EQ(CWnd::FromHandle(companion.Handle()), pForeground);
  CString title;
  pForeground->GetWindowText(title);
  EXPECT_EQ(title, _T("Tovimar"));
}

TEST_F(FrameworkWindows, AfxMessageBoxIsOwnedByTheMainWindowAndCarriesItsTitle) {
  platform::SetMainWindow(m_frame);
  EXPECT_NE(AfxGetInstanceHandle(), HINSTANCE{NULL});
  CString caption;
  bool frameEnabled = true;
  platform::RegisteredThread user([&] {
    // The sleep lets the box open first. The thread then reads the caption of the "Dialog" window
    // and notes whether the frame is disabled during the modal box, before Enter closes the box
    // with IDOK.
    platform::SleepMs(100);
    CWnd::FromHandle(::FindWindowW(u"Dialog", NULL))->GetWindowText(caption);
    frameEnabled = m_frame->IsWindowEnabled();
    testing_support::InjectKeyPress(VK_RETURN);
  });
  EXPECT_EQ(AfxMessageBox(_T("Hello")), IDOK);
  user.Join();
  EXPECT_EQ(caption, _T("Vandrel"));
  EXPECT_FALSE(frameEnabled);
  EXPECT_TRUE(m_frame->IsWindowEnabled());
  // Cleared so that the teardown's destruction of the frame does not happen as the main window's.
  platform::SetMainWindow(nullptr);
}

}  // namespace
