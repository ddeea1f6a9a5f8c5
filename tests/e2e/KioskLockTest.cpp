// The kiosk's lock on a real X screen, tried as a person at the desktop would try it: the
// program full screen on an X server of the test's own, with openbox and with no window
// manager, worked with xdotool and wmctrl. Whatever happens to its window, the program puts it
// back, full screen and in front, within a pass or two of its watcher; no key reaches another
// window, even in the moment another window takes the focus. And without any display the
// program says so and ends, rather than running where nobody sees it.
//
// The program runs on the real clock: a test waits for what it looks for, up to a limit that
// only a broken program reaches, and prints how long the program took to put things right.
#include <chrono>
#include <memory>

#include "support/E2eChecks.h"
#include "support/Eventually.h"
#include "support/x11/Desktop.h"
#include "support/x11/XServer.h"

namespace e2e {
namespace {

using namespace testing_support;

// The start menu's background, as the X screen shows it.
constexpr uint32_t kMenuBackground = 0x9696FF;
// The probe: the other window takes the focus, and four keys go at once, 20 times.
constexpr int kFocusSteals = 20;

enum class Desk { Bare, WithOpenbox };

class KioskLockTest : public ::testing::TestWithParam<Desk> {
 protected:
  void SetUp() override {
    if (!XServer::Installed() || !testing_support::ToolInstalled("xdotool") ||
        !testing_support::ToolInstalled("wmctrl") ||
        (GetParam() == Desk::WithOpenbox && !testing_support::ToolInstalled("openbox")))
      GTEST_SKIP() << "Xvfb, xdotool, wmctrl and openbox (scripts/deps installs them) are "
                      "needed to work the program as a person at the desktop";
    WriteFamily(m_folder);
    m_server = std::make_unique<XServer>(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(m_server->Running()) << m_server->Failure();
    if (GetParam() == Desk::WithOpenbox) {
      m_openbox = std::make_unique<Openbox>(*m_server);
      ASSERT_TRUE(m_openbox->Running()) << "openbox does not manage the screen";
    }
    m_run = std::make_unique<AppRun>(
        m_folder, "",
        RunOptions{{{"VANDREL_DEVICE", "sdl"}, {"VANDREL_INPUT", ""},
                           {"VANDREL_FULLSCREEN", "1"}}});
    ASSERT_TRUE(Eventually([&] {
      m_window = std::strtoul(
          testing_support::ToolOutput("xdotool search --onlyvisible --name '^Vandrel$'").c_str(),
          nullptr, 10);
      return m_window != 0;
    })) << "no window; the program said: " << m_run->Errors();
    ASSERT_TRUE(Eventually([&] { return Kiosk(); })) << "not full screen with its start menu";
  }
  void TearDown() override {
    if (m_run) {
      m_run->Terminate();
      ExpectCleanEnd(*m_run);
    }
    m_run.reset();
    m_openbox.reset();
    m_server.reset();
  }

  // The window over the whole screen, seen, with the start menu on it.
  bool Kiosk() const {
    Display* display = m_server->Connection();
    int x = 0, y = 0, width = 0, height = 0;
    if (!testing_support::Viewable(display, m_window) ||
        !m_server->WindowArea(m_window, &x, &y, &width, &height) || x != 0 || y != 0 ||
        width != kScreenWidth || height != kScreenHeight)
      return false;
    if (m_openbox && !testing_support::HasWindowState(display, m_window, "_NET_WM_STATE_FULLSCREEN"))
      return false;
    return m_server->ScreenPixels(240, 5, 1, 1)[0] == kMenuBackground;
  }
  // Runs the desktop's command (the window's number in place of WINDOW), then waits until
  // the program is a kiosk again; prints how long that took.
  void ExpectPutRight(std::string command) {
    const std::string what = command;
    command.replace(command.find("WINDOW"), 6, std::to_string(m_window));
    const auto start = std::chrono::steady_clock::now();
    RunTool(command);
    // The command has done its work once the server has answered a request after it.
    XSync(m_server->Connection(), False);
    EXPECT_TRUE(Eventually([&] { return Kiosk(); })) << "after: " << what;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("%s: a kiosk again after %lld ms\n", what.c_str(),
                static_cast<long long>(took.count()));
  }

  AppFolder m_folder;
  std::unique_ptr<XServer> m_server;
  std::unique_ptr<Openbox> m_openbox;
  std::unique_ptr<AppRun> m_run;
  unsigned long m_window = 0;
};

TEST_P(KioskLockTest, AMinimisedWindowComesBack) {
  ExpectPutRight("xdotool windowminimize WINDOW");
}

TEST_P(KioskLockTest, AWindowTakenOutOfFullScreenGoesBackIntoIt) {
  ExpectPutRight("wmctrl -i -r WINDOW -b remove,fullscreen");
}

TEST_P(KioskLockTest, AResizedWindowGrowsBackOverTheScreen) {
  ExpectPutRight("xdotool windowsize WINDOW 200 200");
}

TEST_P(KioskLockTest, NoKeyReachesAWindowThatTakesTheFocus) {
  testing_support::KeyCounter other(m_server->Connection());
  const std::string focusOther = "xdotool windowfocus " + std::to_string(other.Window());
  for (int i = 0; i < kFocusSteals; ++i) RunTool(focusOther + " key --delay 0 a b c d");
  EXPECT_EQ(other.Presses(), 0) << "of " << kFocusSteals * 4;
  // The program has taken the focus back, and the keys are its own: Enter held reaches its
  // hold timer. (A focus that moves while a key is down lets SDL count the key released.)
  EXPECT_TRUE(Eventually([&] {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_server->Connection(), &focus, &revert);
    return focus == m_window;
  }));
  RunTool("xdotool keydown Return");
  if (testing_support::kTracesOn) {
    EXPECT_TRUE(Eventually([&] { return !m_run->Trace("OnMessageHalfQuit").empty(); }));
  }
  RunTool("xdotool keyup Return");
  EXPECT_EQ(other.Presses(), 0);
  EXPECT_TRUE(Eventually([&] { return Kiosk(); }));
}

INSTANTIATE_TEST_SUITE_P(Desktops, KioskLockTest,
                         ::testing::Values(Desk::Bare, Desk::WithOpenbox),
                         [](const ::testing::TestParamInfo<Desk>& info) {
                           return info.param == Desk::Bare ? std::string("NoWindowManager")
                                                           : std::string("Openbox");
                         });

// Neither DISPLAY nor WAYLAND_DISPLAY, and no headless choice: SDL would fall back to a
// driver that shows nothing.
TEST(NoDisplay, TheProgramSaysSoAndExitsWithOne) {
  AppFolder folder;
  WriteFamily(folder);
  AppRun run(folder, "",
             RunOptions{{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""},
                                {"VANDREL_DEVICE", ""}, {"VANDREL_INPUT", ""}}});
  EXPECT_EQ(run.Wait(), 1);
  EXPECT_NE(run.Errors().find("no screen to run on"), std::string::npos) << run.Errors();
}

}  // namespace
}  // namespace e2e
