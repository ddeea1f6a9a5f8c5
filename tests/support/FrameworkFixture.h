#pragma once
// A framework test: the virtual clock, the headless device, an empty window manager, the
// test application's event record cleared, and a runtime folder of the test's own for the
// single-instance locks of the applications it runs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "core/Utf.h"
#include "support/TempFolder.h"
#include "support/TestApplication.h"
#include "support/WindowTest.h"
#include "user/LiveCounts.h"

namespace testing_support {

class FrameworkTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Events().clear();
    TestDoc::s_refuseNew = false;
    setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
  }
  void TearDown() override {
    EXPECT_EQ(platform::LiveWindowCount(), 0);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_EQ(AfxGetApp(), nullptr);
    unsetenv("XDG_RUNTIME_DIR");
    WindowTest::TearDown();
  }

  // An application name of the test's own: the key of its single-instance lock.
  static std::u16string AppName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return platform::Utf8ToUtf16(std::string(info->test_suite_name()) + "." + info->name());
  }

  // The framework's entry with this command line.
  static int RunEntry(std::u16string commandLine = u"") {
    return AfxWinMain(AfxGetInstanceHandle(), NULL, commandLine.data(), SW_SHOW);
  }

  TempFolder m_runtime;
};

// The test application driven by the test itself: InitInstance has run and the loop has run
// until idle; the test ends with WM_CLOSE, which must end the loop.
class RunningAppTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    m_app = std::make_unique<TestApp>(AppName().c_str());
    ASSERT_TRUE(m_app->InitInstance());
    m_frame = static_cast<CFrameWnd*>(AfxGetMainWnd());
    m_view = static_cast<TestView*>(m_frame->GetActiveView());
    RunUntilIdle();
    Events().clear();
  }
  void TearDown() override {
    if (AfxGetMainWnd()) AfxGetMainWnd()->SendMessage(WM_CLOSE);
    MSG msg;
    EXPECT_FALSE(GetMessageW(&msg, NULL, 0, 0)) << "the main window's end posts WM_QUIT";
    EXPECT_EQ(msg.wParam, 0u);
    m_app.reset();
    FrameworkTest::TearDown();
  }

  std::unique_ptr<TestApp> m_app;
  CFrameWnd* m_frame = nullptr;
  TestView* m_view = nullptr;
};

}  // namespace testing_support
