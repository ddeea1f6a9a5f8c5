#pragma once
// The program's windows as the controller finds them: a main frame titled "Vandrel" whose
// view fills it, the frame the application's main window. The frame keeps itself on
// WM_CLOSE, which the tests only read from the posted messages.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "KwDeWindows.h"
#include "core/Modules.h"
#include "mfc/MainWindow.h"
#include "support/TraceCapture.h"
#include "support/WindowTest.h"
#include "user/LiveCounts.h"

namespace testing_support {

// Key messages that reached a window of the program.
inline std::atomic<int> g_keysReceived{0};

inline bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR;
}

struct Posted {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  bool operator==(const Posted&) const = default;
};

// The controller's messages as the view and the frame received them, in order, each with the
// time it came (the GUI thread's only).
inline std::vector<Posted> g_delivered;

inline bool IsControllerMessage(UINT message) {
  return message == WM_HOOKKEY || message == WM_HALFQUIT || message == WM_CLOSE;
}

inline void NoteReceived(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsKeyMessage(message)) ++g_keysReceived;
  if (IsControllerMessage(message))
    g_delivered.push_back(Posted{message, wParam, lParam, GetTickCount()});
}

class KioskView : public CView {
 public:
  void OnDraw(CDC*) override {}
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    NoteReceived(message, wParam, lParam);
    return CView::OnWndMsg(message, wParam, lParam, pResult);
  }
};

class KioskFrame : public CFrameWnd {
 public:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    NoteReceived(message, wParam, lParam);
    if (message != WM_CLOSE) return CFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
    *pResult = 0;
    return TRUE;
  }
};

inline void PrintTo(const Posted& posted, std::ostream* os) {
  *os << "{" << posted.message << ", " << posted.wParam << ", " << posted.lParam << " @"
      << posted.time << "}";
}

class KioskTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    g_keysReceived = 0;
    g_delivered.clear();
    m_moduleReferences = platform::LoadedModuleReferences();
    m_frame = new KioskFrame;
    ASSERT_TRUE(m_frame->Create(NULL, _T("Vandrel")));
    m_view = new KioskView;
    ASSERT_TRUE(
        m_view->Create(NULL, NULL, WS_VISIBLE, CRect(0, 0, 0, 0), m_frame, AFX_IDW_PANE_FIRST));
    m_frame->RecalcLayout();
    m_frame->ShowWindow(SW_SHOW);
    platform::SetMainWindow(m_frame);
    RunUntilIdle();
  }

  void TearDown() override {
    Stop();
    m_frame->DestroyWindow();
    EXPECT_EQ(platform::LiveWindowCount(), 0);
    EXPECT_EQ(platform::LiveTimerCount(), 0);
    EXPECT_EQ(platform::LiveHookCount(), 0);
    EXPECT_EQ(platform::LoadedModuleReferences(), m_moduleReferences);
    EXPECT_EQ(CKwDeWindows::s_pInstance, nullptr);
    WindowTest::TearDown();
  }

  void Start() { m_controller = new CKwDeWindows(m_view); }
  void Stop() {
    delete m_controller;
    m_controller = nullptr;
  }

  // Runs the program's loop until the clock shows time.
  void RunUntilTime(platform::Millis time) {
    if (platform::Now() < time) RunFor(time - platform::Now());
  }

  // The controller's messages: WM_HOOKKEY and WM_HALFQUIT to the view, WM_CLOSE to the frame.
  std::vector<Posted> ControllerMessages() const {
    std::vector<Posted> messages;
    for (const MSG& msg : m_posted.Messages({WM_HOOKKEY, WM_HALFQUIT, WM_CLOSE})) {
      EXPECT_EQ(msg.hwnd, msg.message == WM_CLOSE ? m_frame->m_hWnd : m_view->m_hWnd);
      messages.push_back(Posted{msg.message, msg.wParam, msg.lParam, msg.time});
    }
    return messages;
  }

  CRect FrameRect() const {
    CRect rect;
    m_frame->GetWindowRect(&rect);
    return rect;
  }

  bool TaskBarVisible() const { return IsWindowVisible(FindWindowW(u"HHTaskBar", NULL)) != FALSE; }

  TraceCapture m_traces;
  PostedMessageLog m_posted;
  KioskFrame* m_frame = nullptr;
  KioskView* m_view = nullptr;
  CKwDeWindows* m_controller = nullptr;
  int m_moduleReferences = 0;
};

inline bool Traced(const TraceCapture& traces, const std::string& line) {
  for (const std::string& traced : traces.Lines())
    if (traced == line) return true;
  return false;
}

}  // namespace testing_support
