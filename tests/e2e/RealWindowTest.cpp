// The real executable in a real SDL window: each test starts an X server of its own (Xvfb) and
// the program on it, on the sdl device, in an application folder with the family fixture; then
// it works the program as a person and a window manager would: clicks and keys through XTest,
// the screen read back from the X server, the window manager's close request, SIGTERM.
//
// The program runs on the real clock in a process of its own, so a test waits for what it looks
// for on the X screen, in the trace or in the audio output, up to a limit that only a broken
// program reaches.
#include <X11/keysym.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "support/E2eChecks.h"
#include "support/Eventually.h"
#include "support/ReferencePicture.h"
#include "support/WavWriter.h"
#include "support/x11/XServer.h"

namespace e2e {
namespace {

using namespace testing_support;

// The start menu's background, as the X screen shows it.
constexpr uint32_t kMenuBackground = 0x9696FF;
// A picture comes back from JPEG within a few steps of its colour: the left half of Märta's
// first step, the done picture, each away from its caption.
constexpr uint32_t kMartasStep = 0xF0E0C0;
constexpr uint32_t kDone = 0xFFFFFF;
constexpr int kJpegTolerance = 8;
// The fixture's step sounds are tones of amplitude 8000.
constexpr int kToneAmplitude = 8000;

bool Near(uint32_t actual, uint32_t expected) {
  for (int shift : {0, 8, 16}) {
    const int difference = static_cast<int>((actual >> shift) & 0xFF) -
                           static_cast<int>((expected >> shift) & 0xFF);
    if (difference > kJpegTolerance || difference < -kJpegTolerance) return false;
  }
  return true;
}

// A WAV file of silence: the click of a box puts nothing into the audio output.
std::string SilentWav() {
  std::vector<testing_support::WavChunk> chunks = testing_support::WavChunks(
      testing_support::WavEncoding::Pcm16, 11025, 1, testing_support::kClickSoundMs);
  testing_support::WavChunk* data = testing_support::FindChunk(chunks, "data");
  data->payload.assign(data->payload.size(), '\0');
  return testing_support::RiffWave(chunks);
}

class RealWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XServer::Installed())
      GTEST_SKIP() << "Xvfb is not installed (scripts/deps installs it): the real window's tests "
                      "need an X server";
    WriteFamily(m_folder);
  }
  void TearDown() override {
    m_run.reset();
    m_server.reset();
  }

  // An X screen of width x height, then the program on it until it shows its start menu in its
  // window, the only one there: the 480 x 640 screen, or in full screen the whole X screen.
  void Start(int width, int height, std::map<std::string, std::string> environment = {}) {
    m_server = std::make_unique<XServer>(width, height);
    ASSERT_TRUE(m_server->Running()) << m_server->Failure();
    environment["VANDREL_DEVICE"] = "sdl";
    environment["VANDREL_INPUT"] = "";
    m_run = std::make_unique<AppRun>(m_folder, "", RunOptions{environment});
    ASSERT_TRUE(Eventually([&] { return m_server->MappedWindows().size() == 1; }))
        << "no window; the program said: " << m_run->Errors();
    m_window = m_server->MappedWindows()[0];
    ASSERT_TRUE(m_server->WindowArea(m_window, &m_left, &m_top, &m_width, &m_height));
    ASSERT_EQ(m_width, kScreenWidth);
    ASSERT_EQ(m_height, kScreenHeight);
    ASSERT_TRUE(ShowsSoon([&] { return ShowsMenu(); })) << "no start menu";
  }

  // The window against tests/reference/<reference>.png, once it looks like it: the program may
  // take its time drawing the picture, and only a test that waits sees it whole. A window that
  // never does is checked as it is at the end of the patience.
  ::testing::AssertionResult WindowShows(const std::string& reference) const {
    std::vector<uint32_t> shown;
    Eventually([&] {
      shown = m_server->ScreenPixels(m_left, m_top, m_width, m_height);
      return testing_support::LooksLikeReference(reference, m_width, m_height, shown);
    });
    return testing_support::MatchesReference(reference, m_width, m_height, shown);
  }
  uint32_t ShownAt(Point point) const {
    return m_server->ScreenPixels(m_left + point.x, m_top + point.y, 1, 1)[0];
  }
  bool ShowsSoon(const std::function<bool()>& shows) const { return Eventually(shows); }
  bool ShowsMenu() const { return ShownAt({240, 5}) == kMenuBackground; }
  bool ShowsMartasFirstStep() const {
    return Near(ShownAt({40, 100}), kMartasStep) && Near(ShownAt({40, 460}), kDone);
  }
  void Click(Point point) { m_server->Click(m_left + point.x, m_top + point.y); }

  AppFolder m_folder;
  std::unique_ptr<XServer> m_server;
  std::unique_ptr<AppRun> m_run;
  ::Window m_window = 0;
  int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
};

TEST_F(RealWindowTest, TheStartMenuAndAUsersListOnTheXScreenAreTheHeadlessOnes) {
  Start(640, 720);
  EXPECT_TRUE(WindowShows("start-menu"));
  Click(kBox[2]);
  EXPECT_TRUE(WindowShows("checklist-step"));
  EXPECT_EQ(ViewTrace(*m_run), testing_support::Traced({"Button = 2", "Name = 'Märta'"}));
}

// Full screen, as a kiosk: the keyboard is the program's even when another window takes the
// focus. Enter held for 2 seconds shows that the keys reach the program's keyboard hook.
TEST_F(RealWindowTest, AKeyPressNeverReachesAnotherWindow) {
  Start(kScreenWidth, kScreenHeight, {{"VANDREL_FULLSCREEN", "1"}});
  Click(kBox[2]);
  ASSERT_TRUE(ShowsSoon([&] { return ShowsMartasFirstStep(); }));

  Display* display = m_server->Connection();
  const ::Window other =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
  XSelectInput(display, other, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
  XMapRaised(display, other);
  XEvent event;
  do XWindowEvent(display, other, StructureNotifyMask, &event);
  while (event.type != MapNotify);
  // The other window takes the focus, as a window manager gives it to a new window; the
  // program takes it back.
  XSetInputFocus(display, other, RevertToParent, CurrentTime);
  ASSERT_TRUE(Eventually([&] {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == m_window;
  }));
  // Once the server has answered, every event it made of the keys sent before is queued here.
  const auto keysAtOther = [&] {
    XSync(display, False);
    int keys = 0;
    while (XCheckWindowEvent(display, other, KeyPressMask | KeyReleaseMask, &event)) ++keys;
    return keys;
  };
  EXPECT_EQ(keysAtOther(), 0);
  for (KeySym key : {XK_a, XK_Escape, XK_Tab, XK_F4, XK_space}) {
    m_server->Key(key, true);
    m_server->Key(key, false);
  }
  EXPECT_EQ(keysAtOther(), 0);

  m_server->Key(XK_Return, true);
  EXPECT_TRUE(ShowsSoon([&] { return ShowsMenu(); })) << "Enter held: back to the start menu";
  m_server->Key(XK_Return, false);
  EXPECT_EQ(keysAtOther(), 0);
  XDestroyWindow(display, other);
  EXPECT_EQ(ViewTrace(*m_run), testing_support::Traced({"Button = 2", "Name = 'Märta'", "OnMessageHalfQuit"}));
}

TEST_F(RealWindowTest, TheWindowManagersCloseRequestDoesNotCloseTheProgram) {
  Start(640, 720);
  m_server->RequestClose(m_window);
  if (testing_support::kTracesOn) {
    ASSERT_TRUE(Eventually([&] { return !m_run->Trace("The window's close request").empty(); }));
  }
  Click(kBox[2]);
  EXPECT_TRUE(ShowsSoon([&] { return ShowsMartasFirstStep(); })) << "it goes on working";
  EXPECT_EQ(m_server->MappedWindows(), std::vector<::Window>{m_window});
}

TEST_F(RealWindowTest, SigtermEndsTheProgramCleanlyWithExitCodeZero) {
  Start(640, 720);
  Click(kBox[2]);
  ASSERT_TRUE(ShowsSoon([&] { return ShowsMartasFirstStep(); }));
  m_run->Terminate();
  ExpectCleanEnd(*m_run);
  EXPECT_EQ(m_server->MappedWindows(), std::vector<::Window>{});
}

// SDL's disk audio driver writes what the audio device plays into a file: signed 16-bit
// samples in the device's own format, silence while nothing plays.
TEST_F(RealWindowTest, TheStepSoundReachesTheAudioOutput) {
  m_folder.Write("ding.wav", SilentWav());
  const std::filesystem::path output = m_folder.Path() / "audio.raw";
  Start(640, 720, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", output.string()}});
  const auto loudest = [&] {
    std::ifstream file(output, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const int sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                              static_cast<uint8_t>(bytes[i + 1]) << 8);
      peak = std::max(peak, sample < 0 ? -sample : sample);
    }
    return peak;
  };
  EXPECT_EQ(loudest(), 0) << "nothing plays on the start menu";
  Click(kBox[2]);
  EXPECT_TRUE(Eventually([&] { return loudest() >= kToneAmplitude * 9 / 10; }))
      << "the first step's tone; the loudest sample is " << loudest();
  EXPECT_LE(loudest(), kToneAmplitude + kToneAmplitude / 20) << "at the tone's own level";
}

}  // namespace
}  // namespace e2e
