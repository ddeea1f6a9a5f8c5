/*
 * Checks the shell windows the platform layer provides, a taskbar at the top of the screen and an
 * input-panel button found by class name, and how SHFullScreen hides or shows them. The fixture
 * makes a full-screen recorder window in SetUp, looks up both shell windows, and drains the queue
 * so each test starts from a settled screen. A hide request follows the requesting window: the
 * shell windows come back while another window is in front and go again when the requester returns
 * to the front.
 */
#include <aygshell.h>
#include <gtest/gtest.h>
#include <windows.h>

#include "device/Backends.h"
#include "device/Device.h"
#include "support/Recorder.h"
#include "support/WindowTest.h"

namespace {

using namespace testing_support;

class Shell : public testing_support::WindowTest {
 protected:
  // The base SetUp runs before any window is made.
  void SetUp() override {
    WindowTest::SetUp();
    m_window = MakeRecorder(u"Full", RECT{0, 0, 480, 640});
    m_taskBar = FindWindowW(u"HHTaskBar", NULL);
    m_sipButton = FindWindowW(u"MS_SIPBUTTON", NULL);
    testing_support::RunUntilIdle();
  }
  // Destroys the window before the base TearDown, the reverse of SetUp's order.
  void TearDown() override {
    DestroyWindow(m_window);
    WindowTest::TearDown();
  }

  HWND m_window = NULL;
  HWND m_taskBar = NULL;
  HWND m_sipButton = NULL;
};

TEST_F(Shell, TheTaskbarIsTheLayersOwnWindowAtTheTopOfTheScreen) {
  ASSERT_TRUE(m_taskBar);
  EXPECT_EQ(GetTopWindow(NULL), m_taskBar);
  RECT rect{};
  GetWindowRect(m_taskBar, &rect);
  EXPECT_TRUE(SameRect(rect, RECT{0, 0, 480, 26}));
  EXPECT_TRUE(IsWindowVisible(m_taskBar));
  GetWindowRect(m_sipButton, &rect);
  EXPECT_EQ(rect.bottom, 640);
  platform::Device& device = platform::GetDevice();
  // Row 10, column 200 lies inside the taskbar's 26-pixel band, so this colour in the presented
  // frame shows the taskbar was drawn.
  EXPECT_EQ(device.ShownPixels()[10 * device.Width() + 200], 0x103C8Cu) << "drawn and presented";
}

TEST_F(Shell, HidingTheTaskbarForAWindowHoldsWhileThatWindowIsInFront) {
  ClearReceived();
  EXPECT_TRUE(SHFullScreen(m_window, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON));
  EXPECT_FALSE(IsWindowVisible(m_taskBar));
  EXPECT_FALSE(IsWindowVisible(m_sipButton));
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(m_window, &update, FALSE))
      << "the window below repaints the taskbar's place";

  // The new window comes to the front, which brings both shell windows back.
  const HWND other = MakeRecorder(u"Other", RECT{0, 26, 480, 640});
  EXPECT_TRUE(IsWindowVisible(m_taskBar)) << "another window in front has the taskbar";
  EXPECT_TRUE(IsWindowVisible(m_sipButton));
  SHFullScreen(m_window, SHFS_HIDETASKBAR);
  EXPECT_FALSE(IsWindowVisible(m_taskBar)) << "a request hides it at once, whoever is in front";
  SetForegroundWindow(other);
  EXPECT_TRUE(IsWindowVisible(m_taskBar));
  SetForegroundWindow(m_window);
  EXPECT_FALSE(IsWindowVisible(m_taskBar));
  EXPECT_FALSE(IsWindowVisible(m_sipButton));

  SHFullScreen(m_window, SHFS_SHOWTASKBAR);
  EXPECT_TRUE(IsWindowVisible(m_taskBar));
  EXPECT_FALSE(IsWindowVisible(m_sipButton));
  // With no window to tie the request to, SHFullScreen fails.
  EXPECT_FALSE(SHFullScreen(NULL, SHFS_HIDETASKBAR));
  DestroyWindow(other);
}

}  // namespace
