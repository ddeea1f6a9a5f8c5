// What the sdl backend does beyond the contract: the real window on a real X server (the
// test's own Xvfb), its kiosk mode, its scaling, its input and its window manager's requests.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <thread>

#include "device/sdl/SdlDevice.h"
#include "support/DeviceTests.h"
#include "support/TraceCapture.h"
#include "support/x11/XServer.h"
#include "winuser.h"

namespace {

using testing_support::RecordingSink;
using platform::DeviceSettings;
using platform::InputEvent;
using testing_support::XServer;
using Kind = InputEvent::Kind;

class SdlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XServer::Installed())
      GTEST_SKIP() << "Xvfb is not installed (scripts/deps installs it): the sdl backend's tests "
                      "need an X server";
    // FullScreenIsAKiosk changes the reported settings to the display's size; TearDown puts back
    // what was there before.
    m_saved = platform::GetDeviceSettings();
    // A 320 by 240 X screen; full screen takes exactly this size.
    m_server = std::make_unique<XServer>(320, 240);
    ASSERT_TRUE(m_server->Running()) << m_server->Failure();
  }
  void TearDown() override {
    // The device is closed before its X server stops, and the saved settings come back last.
    m_device.reset();
    m_server.reset();
    platform::SetDeviceSettings(m_saved);
  }

  // Opens the device, with its window the only one on the X screen.
  void Open(const DeviceSettings& settings) {
    std::string whyNot;
    m_device = platform::SdlDevice::Open(settings, &whyNot);
    ASSERT_TRUE(m_device) << whyNot;
    const std::vector<::Window> windows = m_server->MappedWindows();
    ASSERT_EQ(windows.size(), 1u);
    m_window = windows[0];
    Area();
    m_device->SetInputSink(&m_sink);
    testing_support::Settle(*m_device);
  }
  static DeviceSettings Screen(int width, int height) {
    DeviceSettings settings;
    settings.width = width;
    settings.height = height;
    return settings;
  }
  void Area() { ASSERT_TRUE(m_server->WindowArea(m_window, &m_left, &m_top, &m_width, &m_height)); }
  bool PumpUntil(const std::function<bool()>& done) {
    return testing_support::PumpUntil(*m_device, done);
  }
  bool PumpUntilEvents(size_t count) {
    return PumpUntil([&] { return m_sink.Events().size() >= count; });
  }
  // Writes only into the device's buffer; nothing shows until a Present.
  void Fill(uint32_t colour) {
    for (int y = 0; y < m_device->Height(); ++y)
      for (int x = 0; x < m_device->Width(); ++x)
        std::memcpy(m_device->Pixels() + y * m_device->Pitch() + x * 4, &colour, 4);
  }
  // Reads back the window's pixels from the X server, row by row, width by height.
  std::vector<uint32_t> OnTheXScreen() const {
    return m_server->ScreenPixels(m_left, m_top, m_width, m_height);
  }
  // Puts the event straight into SDL's queue, as if the window system had sent it.
  static void Push(SDL_Event event) { SDL_PushEvent(&event); }

  DeviceSettings m_saved;
  std::unique_ptr<XServer> m_server;
  std::unique_ptr<platform::SdlDevice> m_device;
  RecordingSink m_sink;
  ::Window m_window = 0;
  int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
};

void ExpectStylus(const InputEvent& event, Kind kind, int x, int y) {
  EXPECT_EQ(event.kind, kind);
  EXPECT_EQ(event.x, x);
  EXPECT_EQ(event.y, y);
}

// The screen and the window are both 40 by 30, so pixels map one to one.
TEST_F(SdlDeviceTest, TheWindowShowsWhatIsPresentedFromAnyThread) {
  Open(Screen(40, 30));
  EXPECT_EQ(m_width, 40);
  EXPECT_EQ(m_height, 30);
  std::vector<uint32_t> expected(40 * 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // Red is x times 6 (at most 234), green is y times 8 (at most 232), and blue is fixed, so
      // every pixel differs.
      const uint32_t colour = static_cast<uint32_t>((x * 6) << 16 | (y * 8) << 8 | 0x40);
      std::memcpy(m_device->Pixels() + y * m_device->Pitch() + x * 4, &colour, 4);
      expected[y * 40 + x] = colour;
    }
  m_device->Present(RECT{0, 0, 40, 30});
  // A present on the thread that opened the device shows at once.
  EXPECT_EQ(OnTheXScreen(), expected);

  Fill(0x00FF00);
  std::thread([&] { m_device->Present(RECT{0, 0, 40, 30}); }).join();
  EXPECT_EQ(OnTheXScreen(), expected) << "the window thread shows it, in its next wait";
  // A deadline of now makes the wait return as soon as pending work is done.
  m_device->WaitEvents(platform::Now());
  EXPECT_EQ(OnTheXScreen(), std::vector<uint32_t>(40 * 30, 0x00FF00));

  // Two presents from another thread before that wait: both halves show.
  Fill(0x0000FF);
  std::thread([&] {
    // The second present must not replace the first one's area: both rectangles are shown in the
    // next wait.
    m_device->Present(RECT{0, 0, 20, 30});
    m_device->Present(RECT{20, 0, 40, 30});
  }).join();
  m_device->WaitEvents(platform::Now());
  EXPECT_EQ(OnTheXScreen(), std::vector<uint32_t>(40 * 30, 0x0000FF));
}

TEST_F(SdlDeviceTest, ALargerWindowShowsTheScreenScaledWithItsAspectAndTapsMapBack) {
  Open(Screen(40, 30));
  Fill(0xFFFFFF);
  m_device->Present(RECT{0, 0, 40, 30});
  // For a 40 by 30 screen in an 80 by 120 window, the scale is min(80/40, 120/30) = 2, so the
  // picture is 80 by 60 with (120 − 60) / 2 = 30 rows of bar above and below.
  SDL_SetWindowSize(m_device->Window(), 80, 120);
  ASSERT_TRUE(PumpUntil([&] {
    Area();
    return m_width == 80 && m_height == 120;
  }));
  testing_support::Settle(*m_device);
  // Twice the size, 60 rows high, between black bars of 30 rows above and below.
  const std::vector<uint32_t> shown = OnTheXScreen();
  // Rows 10, 60 and 110 of column 40 fall in the top bar, the picture and the bottom bar.
  EXPECT_EQ(shown[10 * 80 + 40], 0u);
  EXPECT_EQ(shown[60 * 80 + 40], 0xFFFFFFu);
  EXPECT_EQ(shown[110 * 80 + 40], 0u);

  m_server->Click(m_left + 40, m_top + 10);  // on the bar: no tap
  // Window point 21, 71 maps back as 21 / 2 = 10 and (71 − 30) / 2 = 20 in whole pixels.
  m_server->Click(m_left + 21, m_top + 30 + 41);
  // The bar click adds nothing, so the first two events are the second click's down and up.
  ASSERT_TRUE(PumpUntilEvents(2));
  const std::vector<InputEvent> events = m_sink.Events();
  ASSERT_EQ(events.size(), 2u);
  ExpectStylus(events[0], Kind::StylusDown, 10, 20);
  ExpectStylus(events[1], Kind::StylusUp, 10, 20);
}

TEST_F(SdlDeviceTest, FullScreenIsAKioskAtTheDisplaysSize) {
  DeviceSettings settings = Screen(40, 30);
  // The 40 by 30 asked for is overridden by the display's 320 by 240.
  settings.fullScreen = true;
  Open(settings);
  EXPECT_TRUE(m_device->IsFullScreen());
  EXPECT_EQ(m_device->Width(), 320);
  EXPECT_EQ(m_device->Height(), 240);
  EXPECT_EQ(m_width, 320);
  EXPECT_EQ(m_height, 240);
  EXPECT_EQ(platform::GetDeviceSettings().width, 320) << "the screen metrics report it";
  EXPECT_EQ(platform::GetDeviceSettings().height, 240);
  // As a kiosk, the cursor is hidden and the screen saver is off.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  // The grab holds while the window has the keyboard's focus, which a kiosk's has.
  m_server->MovePointer(160, 120);
  ASSERT_TRUE(PumpUntil([&] { return SDL_GetKeyboardFocus() == m_device->Window(); }));
  EXPECT_TRUE(m_server->KeyboardGrabbedElsewhere());
  // Alt+Tab reaches the program, as the desktop's other shortcuts do.
  m_server->Key(XK_Alt_L, true);
  m_server->Key(XK_Tab, true);
  m_server->Key(XK_Tab, false);
  m_server->Key(XK_Alt_L, false);
  // Four key events come through: Alt down, Tab down, Tab up, Alt up; none is taken by the
  // desktop.
  ASSERT_TRUE(PumpUntilEvents(4));
  const std::vector<InputEvent> events = m_sink.Events();
  EXPECT_EQ(events[0].virtualKey, uint32_t{VK_MENU});
  EXPECT_EQ(events[1].virtualKey, uint32_t{VK_TAB});
  EXPECT_EQ(events[1].kind, Kind::KeyDown);
  EXPECT_EQ(events[2].kind, Kind::KeyUp);
  EXPECT_EQ(events[3].virtualKey, uint32_t{VK_MENU});
}

TEST_F(SdlDeviceTest, AWindowOnADesktopLeavesTheDesktopAlone) {
  Open(Screen(40, 30));
  EXPECT_FALSE(m_device->IsFullScreen());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  // Gives the window focus just as the kiosk test does, so the only difference is full screen.
  m_server->MovePointer(m_left + 5, m_top + 5);
  ASSERT_TRUE(PumpUntil([&] { return SDL_GetKeyboardFocus() == m_device->Window(); }));
  EXPECT_FALSE(m_server->KeyboardGrabbedElsewhere());
}

TEST_F(SdlDeviceTest, TheWindowManagersCloseRequestIsTracedAndIgnored) {
  testing_support::TraceCapture trace;
  Open(Screen(40, 30));
  // Sends the window manager's close request to the device's X window.
  m_server->RequestClose(m_window);
  ASSERT_TRUE(PumpUntil([&] { return !trace.Lines().empty(); }));
  EXPECT_NE(trace.Lines()[0].find("close request is ignored"), std::string::npos) << trace.Lines()[0];
  testing_support::Settle(*m_device);
  EXPECT_EQ(m_server->MappedWindows().size(), 1u) << "the window stays";
  for (const std::string& line : trace.Lines())
    EXPECT_EQ(line.find("asked the program to quit"), std::string::npos)
        << "SDL made a quit of it";
  // A quit from the window system is traced too, each trace with the line that makes it.
  SDL_Event quit{};
  // A quit pushed into SDL's queue stands for one from the window system.
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  ASSERT_TRUE(PumpUntil([&] { return trace.Records().size() >= 2; }));
  const std::vector<platform::TraceRecord> records = trace.Records();
  EXPECT_EQ(records[0].file, records[1].file);
  // Both traces come from one file, and different lines in it make them.
  EXPECT_NE(records[0].line, records[1].line) << "the traces name the lines that make them";
}

TEST_F(SdlDeviceTest, SignalsStayTheLayersWhileSdlRuns) {
  Open(Screen(40, 30));
  for (int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    // Reads the current handler without changing it; SIG_DFL means SDL installed none of its own.
    sigaction(signal, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << "SDL took signal " << signal;
  }
}

TEST_F(SdlDeviceTest, KeysOfTheXServerBecomeTheHandheldsVirtualKeys) {
  Open(Screen(40, 30));
  m_server->MovePointer(m_left + 5, m_top + 5);
  ASSERT_TRUE(PumpUntil([&] { return SDL_GetKeyboardFocus() == m_device->Window(); }));
  struct Case {
    unsigned long keySymbol;
    // When 0, the key makes no event at all.
    uint32_t virtualKey;  // 0: dropped
  };
  const Case cases[] = {{XK_Escape, VK_ESCAPE}, {XK_a, 'A'},         {XK_minus, 0},
                        {XK_5, '5'},           {XK_F5, VK_F5},       {XK_Left, VK_LEFT},
                        {XK_space, VK_SPACE},  {XK_BackSpace, VK_BACK}, {XK_Return, VK_RETURN}};
  std::vector<uint32_t> expected;
  for (const Case& c : cases) {
    m_server->Key(c.keySymbol, true);
    m_server->Key(c.keySymbol, false);
    if (c.virtualKey) expected.push_back(c.virtualKey);
  }
  // Each key kept gives a down and an up; the minus key gives nothing. So eight keys give 16
  // events, with the down and up of each key next to each other.
  ASSERT_TRUE(PumpUntilEvents(expected.size() * 2));
  const std::vector<InputEvent> events = m_sink.Events();
  ASSERT_EQ(events.size(), expected.size() * 2);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events[2 * i].kind, Kind::KeyDown);
    EXPECT_EQ(events[2 * i].virtualKey, expected[i]);
    EXPECT_EQ(events[2 * i + 1].kind, Kind::KeyUp);
    EXPECT_EQ(events[2 * i + 1].virtualKey, expected[i]);
  }
}

TEST_F(SdlDeviceTest, AKeysRepeatsAreFurtherKeyDowns) {
  Open(Screen(40, 30));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_RETURN;
  Push(key);
  // The two repeats carry repeat = 1, and each still becomes a KeyDown; the up resets repeat to 0.
  key.key.repeat = 1;
  Push(key);
  Push(key);
  key.type = SDL_KEYUP;
  key.key.repeat = 0;
  Push(key);
  ASSERT_TRUE(PumpUntilEvents(4));
  const std::vector<InputEvent> events = m_sink.Events();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(events[i].kind, Kind::KeyDown) << i;
  EXPECT_EQ(events[3].kind, Kind::KeyUp);
}

// XTest makes no touches: SDL's touch events are made here, with the mouse events SDL makes
// from them.
TEST_F(SdlDeviceTest, ATouchIsOneStylusTapAndASecondFingerIsLeftOut) {
  Open(Screen(40, 30));
  SDL_Event finger{};
  finger.tfinger.touchId = 1;
  finger.tfinger.fingerId = 10;
  // The finger's point agrees with the mouse event's: 0.5 × 40 = 20 and 0.25 × 30 = 7.5, against
  // the mouse's 20, 7.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  SDL_Event mouse{};
  mouse.button.which = SDL_TOUCH_MOUSEID;
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = 20;
  mouse.button.y = 7;

  finger.type = SDL_FINGERDOWN;
  Push(finger);
  mouse.type = SDL_MOUSEBUTTONDOWN;
  Push(mouse);
  // A second finger, id 11, goes down and up while the first is held; it makes no event.
  SDL_Event second = finger;
  second.tfinger.fingerId = 11;
  second.tfinger.x = 0.9f;
  Push(second);
  second.type = SDL_FINGERUP;
  Push(second);
  finger.type = SDL_FINGERUP;
  Push(finger);
  mouse.type = SDL_MOUSEBUTTONUP;
  Push(mouse);
  ASSERT_TRUE(PumpUntilEvents(2));
  testing_support::Settle(*m_device);
  const std::vector<InputEvent> events = m_sink.Events();
  // The first finger and its mouse events together give exactly one down and one up.
  ASSERT_EQ(events.size(), 2u) << "no doubled events from the touch's mouse";
  ExpectStylus(events[0], Kind::StylusDown, 20, 7);
  ExpectStylus(events[1], Kind::StylusUp, 20, 7);
}

TEST_F(SdlDeviceTest, TitleAndIconFromAnotherThreadReachTheWindow) {
  Open(Screen(40, 30));
  std::thread([&] {
    // Plain ASCII: Xlib converts titles through the process's locale, which stays "C".
    m_device->SetTitle(u"Vandrel - Anna");
    // A 2 by 1 icon with one ARGB value per pixel.
    m_device->SetIcon(2, 1, {0xFF112233u, 0x80445566u});
  }).join();
  EXPECT_TRUE(PumpUntil([&] { return m_server->WindowName(m_window) == "Vandrel - Anna"; }))
      << m_server->WindowName(m_window);
  // _NET_WM_ICON holds width, height, then the pixels, each in an unsigned long.
  const std::vector<unsigned long> icon = m_server->CardinalProperty(m_window, "_NET_WM_ICON");
  ASSERT_GE(icon.size(), 4u);
  EXPECT_EQ(icon[0], 2u);
  EXPECT_EQ(icon[1], 1u);
  // Only the low 32 bits are compared, because an unsigned long can be wider than a pixel.
  EXPECT_EQ(icon[2] & 0xFFFFFFFFu, 0xFF112233u);
}

}  // namespace
