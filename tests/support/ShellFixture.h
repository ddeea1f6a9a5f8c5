#pragma once
// The program's shell running in the test's own process: the virtual clock, a headless
// device, and at the end the main window closed as the held Enter key closes it, the message
// loop run to its end, and the leak checks: no window, surface, DirectDraw or COM object,
// pen, brush, font, DC, timer, hook or thread of the program may be left. Tests that use it
// link VandrelLib, VandrelResources and vandrel_test_input.
#include <afxwin.h>
#include <gtest/gtest.h>

#include "ddraw/DirectDrawCounts.h"
#include "device/HeadlessVoice.h"
#include "gdi/GdiAccounting.h"
#include "imaging/ComObject.h"
#include "mfc/LiveThreads.h"
#include "support/GdiLeakCheck.h"
#include "support/TraceCapture.h"
#include "support/WindowTest.h"
#include "user/LiveCounts.h"

namespace testing_support {

class ShellTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    platform::DefaultVoice().Reset();
    m_gdiBefore = platform::GetGdiCounts();
  }

  // Posts WM_CLOSE to the main window, runs the loop until the main window has gone and
  // checks what is left.
  void Close() {
    if (CWnd* pMainWnd = AfxGetMainWnd()) pMainWnd->PostMessage(WM_CLOSE);
    EXPECT_TRUE(RunUntil([] { return AfxGetMainWnd() == nullptr; }, 60000));
    MSG msg;
    EXPECT_FALSE(GetMessageW(&msg, NULL, 0, 0)) << "the main window's end posts WM_QUIT";
    EXPECT_EQ(platform::LiveWindowCount(), 0);
    EXPECT_EQ(platform::LiveTimerCount(), 0);
    EXPECT_EQ(platform::LiveHookCount(), 0);
    EXPECT_EQ(platform::LiveThreadCount(), 0);
    EXPECT_EQ(platform::LiveSurfaceCount(), 0);
    EXPECT_EQ(platform::LiveDirectDrawCount(), 0);
    EXPECT_EQ(platform::LiveComObjectCount(), 0);
    ExpectGdiObjectsBack(m_gdiBefore);
  }

  platform::GdiCounts m_gdiBefore;
};

}  // namespace testing_support
