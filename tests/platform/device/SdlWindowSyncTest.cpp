// The sdl device's real window and the window manager's frame as one window, on an X server of
// the test's own, with openbox and with no window manager: what the desktop does to the real
// window reaches the frame's model, and what the program does to its frame from another thread
// (as the kiosk's watcher does) reaches the real window.
#include <gtest/gtest.h>
#include <windows.h>
// After gtest: X11 defines None.
#include <SDL_syswm.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "device/Backends.h"
#include "device/sdl/SdlDevice.h"
#include "support/TestInput.h"
#include "support/x11/Desktop.h"
#include "support/x11/XServer.h"

namespace {

using testing_support::Openbox;
using testing_support::RunTool;
using testing_support::XServer;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Setting {
  bool openbox;
  bool fullScreen;
};

class SdlWindowSync : public ::testing::TestWithParam<Setting> {
 protected:
  void SetUp() override {
    if (!XServer::Installed() || !testing_support::ToolInstalled("xdotool") ||
        (GetParam().openbox && !testing_support::ToolInstalled("openbox")))
      GTEST_SKIP() << "Xvfb, xdotool and openbox (scripts/deps installs them) are needed";
    m_server = std::make_unique<XServer>(kWidth, kHeight);
    ASSERT_TRUE(m_server->Running()) << m_server->Failure();
    if (GetParam().openbox) {
      m_openbox = std::make_unique<Openbox>(*m_server);
      ASSERT_TRUE(m_openbox->Running());
    }
    platform::DeviceSettings settings;
    settings.width = 200;
    settings.height = 150;
    settings.fullScreen = GetParam().fullScreen;
    std::string whyNot;
    std::unique_ptr<platform::SdlDevice> device = platform::SdlDevice::Open(settings, &whyNot);
    ASSERT_TRUE(device) << whyNot;
    m_device = device.get();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(m_device->Window(), &info));
    m_window = info.info.x11.window;
    platform::SetDevice(std::move(device));
    testing_support::ResetWindowManager();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"SdlWindowSync";
    RegisterClassW(&windowClass);
    m_frame = CreateWindowExW(0, u"SdlWindowSync", u"Frame", WS_POPUP | WS_VISIBLE, 0, 0,
                              m_device->Width(), m_device->Height(), NULL, NULL, NULL, NULL);
    ASSERT_NE(m_frame, HWND{NULL});
    SetForegroundWindow(m_frame);
    // The device carries the frame's request out in its next wait.
    m_device->WaitEvents(0);
    ASSERT_TRUE(Pump([&] { return testing_support::Viewable(Display(), m_window); }));
  }
  void TearDown() override {
    testing_support::ResetWindowManager();
    platform::SetDevice(nullptr);
    m_openbox.reset();
    m_server.reset();
  }

  ::Display* Display() const { return m_server->Connection(); }
  // Runs the message loop (and so the device's events) until done() holds; false after 30
  // seconds, which only a broken device takes.
  bool Pump(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= limit) return false;
      testing_support::RunUntil(done, 20);
    }
    return true;
  }
  // The program's call on another thread, as the kiosk's watcher makes it.
  static void FromAnotherThread(const std::function<void()>& call) { std::thread(call).join(); }
  bool FrameIs(int width, int height) const {
    RECT client{};
    return GetClientRect(m_frame, &client) && client.right == width && client.bottom == height;
  }
  bool RealWindowCovers(int width, int height) const {
    int x = 0, y = 0, w = 0, h = 0;
    return testing_support::Viewable(Display(), m_window) &&
           m_server->WindowArea(m_window, &x, &y, &w, &h) && w == width && h == height &&
           (!GetParam().fullScreen || (x == 0 && y == 0));
  }
  std::string Window() const { return std::to_string(m_window); }

  std::unique_ptr<XServer> m_server;
  std::unique_ptr<Openbox> m_openbox;
  platform::SdlDevice* m_device = nullptr;
  unsigned long m_window = 0;
  HWND m_frame = NULL;
};

class SdlWindowSyncFullScreen : public SdlWindowSync {};

TEST_P(SdlWindowSyncFullScreen, AResizedWindowShrinksTheFrameAndAMoveOfTheFrameRestoresIt) {
  ASSERT_TRUE(FrameIs(kWidth, kHeight));
  RunTool("xdotool windowsize " + Window() + " 100 80");
  // openbox keeps a full-screen window's size; without a window manager it changes.
  if (!GetParam().openbox) {
    ASSERT_TRUE(Pump([&] { return FrameIs(100, 80); }));
  }
  FromAnotherThread([&] { MoveWindow(m_frame, 0, 0, kWidth, kHeight, TRUE); });
  EXPECT_TRUE(Pump([&] { return RealWindowCovers(kWidth, kHeight) && FrameIs(kWidth, kHeight); }));
}

TEST_P(SdlWindowSyncFullScreen, AMinimisedWindowHidesTheFrameAndShowingTheFrameRestoresIt) {
  RunTool("xdotool windowminimize " + Window());
  // Without a window manager nothing minimises a window.
  if (GetParam().openbox) {
    ASSERT_TRUE(Pump([&] { return !IsWindowVisible(m_frame); }));
  }
  FromAnotherThread([&] { ShowWindow(m_frame, SW_SHOWNORMAL); });
  EXPECT_TRUE(Pump([&] { return RealWindowCovers(kWidth, kHeight) && IsWindowVisible(m_frame); }));
}

TEST_P(SdlWindowSyncFullScreen, ASecondStartsRaiseRestoresAMinimisedWindow) {
  RunTool("xdotool windowminimize " + Window());
  if (GetParam().openbox) {
    ASSERT_TRUE(Pump([&] { return !IsWindowVisible(m_frame); }));
  }
  FromAnotherThread([&] { m_device->Raise(); });
  EXPECT_TRUE(Pump([&] { return testing_support::Viewable(Display(), m_window); }));
}

INSTANTIATE_TEST_SUITE_P(Desktops, SdlWindowSyncFullScreen,
                         ::testing::Values(Setting{false, true}, Setting{true, true}),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                           return std::string(info.param.openbox ? "Openbox" : "NoWindowManager");
                         });

class SdlWindowSyncInAWindow : public SdlWindowSync {};

TEST_P(SdlWindowSyncInAWindow, TheFocusLostLeavesNoFrameInFrontAndTheForegroundTakesItBack) {
  // The frame in front has given the real window the focus, and SDL has heard of it.
  ASSERT_TRUE(Pump([&] { return SDL_GetKeyboardFocus() == m_device->Window(); }));
  ASSERT_EQ(GetForegroundWindow(), m_frame);
  testing_support::KeyCounter other(Display());
  XSetInputFocus(Display(), other.Window(), RevertToParent, CurrentTime);
  XSync(Display(), False);
  ASSERT_TRUE(Pump([&] { return GetForegroundWindow() == NULL; }));
  FromAnotherThread([&] { SetForegroundWindow(m_frame); });
  EXPECT_TRUE(Pump([&] {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(Display(), &focus, &revert);
    return focus == m_window && GetForegroundWindow() == m_frame;
  }));
}

INSTANTIATE_TEST_SUITE_P(Desktops, SdlWindowSyncInAWindow,
                         ::testing::Values(Setting{false, false}, Setting{true, false}),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                           return std::string(info.param.openbox ? "Openbox" : "NoWindowManager");
                         });

}  // namespace
