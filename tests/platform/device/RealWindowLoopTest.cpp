// The layer's message loop on the sdl device in an X server of the test's own: the GUI thread
// sleeps in the device's wait, and input, posted messages and timers wake it.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "device/Backends.h"
#include "device/sdl/SdlDevice.h"
#include "support/TestInput.h"
#include "support/x11/XServer.h"

namespace {

using testing_support::XServer;

// Holds every recorded message in arrival order, for the tests to search; SetUp clears it so that
// each test sees only its own window's messages.
std::vector<MSG> s_received;

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Records only the four kinds of message the tests wait for; every message, recorded or not,
  // still goes on to the default handling.
  if (message == WM_LBUTTONDOWN || message == WM_APP || message == WM_TIMER || message == WM_KEYDOWN)
    s_received.push_back(MSG{window, message, wParam, lParam, 0, {}});
  return DefWindowProcW(window, message, wParam, lParam);
}

class RealWindowLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XServer::Installed())
      GTEST_SKIP() << "Xvfb is not installed (scripts/deps installs it): the sdl backend's tests "
                      "need an X server";
    s_received.clear();
    // The X screen is 640 by 700, so the window placed at y 100 with a height of 540 fits on it.
    m_server = std::make_unique<XServer>(640, 700);
    ASSERT_TRUE(m_server->Running()) << m_server->Failure();
    platform::DeviceSettings settings;
    std::string whyNot;
    std::unique_ptr<platform::SdlDevice> device = platform::SdlDevice::Open(settings, &whyNot);
    ASSERT_TRUE(device) << whyNot;
    m_device = device.get();
    // SetDevice takes ownership, and m_device keeps a raw pointer to it, valid until TearDown
    // installs nullptr.
    platform::SetDevice(std::move(device));
    testing_support::ResetWindowManager();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = u"RealWindowLoop";
    RegisterClassW(&windowClass);
    m_window = CreateWindowExW(0, u"RealWindowLoop", u"Loop", WS_POPUP | WS_VISIBLE, 0, 100, 480,
                               540, NULL, NULL, NULL, NULL);
    ASSERT_NE(m_window, HWND{NULL});
    SetForegroundWindow(m_window);
    // The device's single mapped X window gives m_left and m_top, which turn the layer's screen
    // coordinates into X screen coordinates for Click.
    const std::vector<::Window> windows = m_server->MappedWindows();
    ASSERT_EQ(windows.size(), 1u);
    int width = 0, height = 0;
    ASSERT_TRUE(m_server->WindowArea(windows[0], &m_left, &m_top, &width, &height));
  }
  void TearDown() override {
    // The window manager is reset before the device goes, and the device goes before its X server
    // stops.
    testing_support::ResetWindowManager();
    platform::SetDevice(nullptr);
    m_server.reset();
  }

  // GetMessage and DispatchMessage until a message of this number has come; false after ten
  // seconds, which only a loop that does not wake takes.
  bool RunUntilReceived(UINT message) {
    // The predicate scans the whole of s_received on each check, so a matching message counts
    // wherever it lies in the list.
    return testing_support::RunUntil(
        [&] {
          for (const MSG& msg : s_received)
            if (msg.message == message) return true;
          return false;
        },
        10000);
  }

  std::unique_ptr<XServer> m_server;
  platform::SdlDevice* m_device = nullptr;
  HWND m_window = NULL;
  int m_left = 0, m_top = 0;
};

TEST_F(RealWindowLoop, AClickOnTheXScreenReachesTheWindowUnderIt) {
  // The point 30, 140 on the device screen lies in the window, whose top is at y 100, so it
  // arrives as client point 30, 40.
  m_server->Click(m_left + 30, m_top + 140);
  ASSERT_TRUE(RunUntilReceived(WM_LBUTTONDOWN));
  EXPECT_EQ(s_received.back().lParam, MAKELPARAM(30, 40));
}

TEST_F(RealWindowLoop, AMessagePostedFromAnotherThreadWakesTheLoop) {
  // Drains what creating the window queued, so WM_APP is the only thing pending when the loop goes
  // back to sleep.
  testing_support::RunUntilIdle();
  // The join makes the post complete on another thread before this thread's loop runs, so the loop
  // must find a message queued by a foreign thread.
  std::thread([&] { PostMessageW(m_window, WM_APP, 7, 0); }).join();
  ASSERT_TRUE(RunUntilReceived(WM_APP));
  EXPECT_EQ(s_received.back().wParam, WPARAM{7});
}

TEST_F(RealWindowLoop, ATimerEndsTheSleepInTheDevice) {
  // This is timer id 1 at 30 ms; with no input and nothing posted, only this timer can end the
  // device's wait.
  SetTimer(m_window, 1, 30, NULL);
  ASSERT_TRUE(RunUntilReceived(WM_TIMER));
  KillTimer(m_window, 1);
}

}  // namespace
