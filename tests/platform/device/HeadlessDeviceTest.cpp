/*
 * Checks what only the headless device does, and the process-wide device table that GetDevice
 * fills from the settings. The table's tests cover its choice of backend, the headless device and
 * virtual clock that an input script brings, and the exit code and message when nothing can open
 * or the script is bad. The clock, the installed device and its settings are put back by the tests
 * that change them; the DeviceTable fixture does it in TearDown. Tests that expect the program to
 * end, or that need a variable read as a process starts, run as death tests in the threadsafe
 * style, in a process of their own.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "device/Backends.h"
#include "device/Screenshot.h"
#include "device/headless/HeadlessDevice.h"
#include "support/DeviceTests.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"
#include "support/VirtualClock.h"

namespace {

using platform::DeviceSettings;
using platform::HeadlessDevice;
using platform::PixelFormat;

using testing_support::Settings;

// Writes value's first BytesPerPixel bytes at x, y, with rows Pitch bytes apart.
void Put(platform::Device& device, int x, int y, uint32_t value) {
  const int bytes = platform::BytesPerPixel(device.Format());
  std::memcpy(device.Pixels() + y * device.Pitch() + x * bytes, &value, bytes);
}

TEST(HeadlessDevice, DefaultScreenIs480By640Xrgb) {
  DeviceSettings settings;
  settings.capsOverlay = true;
  settings.capsFlip = false;
  HeadlessDevice device(settings);
  EXPECT_STREQ(device.Name(), "headless");
  EXPECT_EQ(device.Width(), 480);
  EXPECT_EQ(device.Height(), 640);
  EXPECT_EQ(device.Format(), PixelFormat::XRGB8888);
  // Exactly 480 * 4 here: no padding at the row ends.
  EXPECT_EQ(device.Pitch(), 480 * 4);
  EXPECT_TRUE(device.Caps().backBuffer);
  EXPECT_FALSE(device.Caps().flip);
  EXPECT_TRUE(device.Caps().overlay);
  EXPECT_EQ(device.ShownPixels().size(), 480u * 640u);
}

// Presenting, its formats and its filter: DeviceContractTest.cpp, on every backend.

class RecordingSink : public platform::InputSink {
 public:
  // Keeps every event in the order it arrives.
  void OnInput(const platform::InputEvent& event) override { events.push_back(event); }
  std::vector<platform::InputEvent> events;
};

TEST(HeadlessDevice, InjectedInputReachesTheSink) {
  HeadlessDevice device(Settings(4, 4, 32));
  platform::InputEvent tap;
  tap.kind = platform::InputEvent::Kind::StylusDown;
  tap.x = 3;
  tap.y = 2;
  device.Inject(tap);  // no sink yet: dropped
  RecordingSink sink;
  device.SetInputSink(&sink);
  // The event is in the sink as soon as Inject returns, with no pumping.
  device.Inject(tap);
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0].x, 3);
  // Clearing the sink stops delivery, so the third Inject leaves the count at 1.
  device.SetInputSink(nullptr);
  device.Inject(tap);
  EXPECT_EQ(sink.events.size(), 1u);
}

TEST(HeadlessDevice, ScreenshotIsAPngOfWhatIsShown) {
  testing_support::TempFolder folder;
  HeadlessDevice device(Settings(3, 2, 16));
  // 0x001F is full blue in RGB565, at pixel 2, 1 of a 3 by 2 screen.
  Put(device, 2, 1, 0x001F);
  device.Present(RECT{0, 0, 3, 2});
  const std::string path = (folder.Path() / "shot.png").string();
  ASSERT_TRUE(platform::SaveScreenshot(device, path));
  // cairo reads the PNG back as 32-bit pixels, a row every stride bytes.
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 3);
  EXPECT_EQ(cairo_image_surface_get_height(image), 2);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  uint32_t pixel;
  // stride + 8 skips one row and two 4-byte pixels, reaching pixel 2, 1; the mask drops the alpha
  // byte.
  std::memcpy(&pixel, data + stride + 8, 4);
  EXPECT_EQ(pixel & 0xFFFFFF, 0x0000FFu);
  std::memcpy(&pixel, data, 4);
  EXPECT_EQ(pixel & 0xFFFFFF, 0u);
  cairo_surface_destroy(image);
  // Saving into a folder that does not exist reports false.
  EXPECT_FALSE(platform::SaveScreenshot(device, (folder.Path() / "no/such/folder.png").string()));
}

TEST(HeadlessDevice, ItsWaitIsAWaitOnTheClock) {
  platform::UseVirtualClock();
  HeadlessDevice device(Settings(4, 4, 32));
  device.WaitEvents(700);
  EXPECT_EQ(platform::Now(), 700u) << "the only thread waits: time jumps to the deadline";
  device.Wake();
  // kForever would never end without the Wake before it; the clock stays at 700.
  device.WaitEvents(platform::kForever);
  EXPECT_EQ(platform::Now(), 700u) << "the wake-up came before the wait";
  // The real clock goes back for the tests that follow.
  platform::UseRealClock();
}

TEST(HeadlessDevice, TheSoundLogIsWrittenWhileTheDeviceIsOpen) {
  testing_support::TempFolder folder;
  platform::UseVirtualClock();
  DeviceSettings settings = Settings(4, 4, 32);
  settings.soundLog = (folder.Path() / "sounds.log").string();
  auto device = platform::CreateHeadlessDevice(settings);
  auto clip = std::make_shared<platform::AudioClip>();
  clip->name = u"ding.wav";
  // 250 samples at 1000 a second last 250 ms, so the clip started at time 0 finishes at 250.
  clip->sampleRate = 1000;
  clip->samples.resize(250);
  device->Voice().Play(clip);
  // A second goes by on the virtual clock, past the clip's end at 250.
  platform::SleepMs(1000);
  device->Close();
  device->Voice().Play(clip);  // after the close: not written
  std::ifstream file(settings.soundLog);
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "0 started ding.wav\n250 finished ding.wav\n");
  platform::UseRealClock();
}

TEST(TraceFile, VandrelTraceTakesEveryTraceLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing_support::TempFolder folder;
  const std::string path = (folder.Path() / "trace.txt").string();
  setenv("VANDREL_TRACE", path.c_str(), 1);
  // A process of its own, which opens the file as it starts.
  EXPECT_EXIT(
      {
        platform::TraceText("Here.cpp", 12, u"Name = 'Åsa'\n");
        platform::ReportAssertion("There.cpp", 3, "pointer != NULL");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // Cleared so later tests and the processes they start do not trace.
  unsetenv("VANDREL_TRACE");
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  // Each line is file(line): text, and an assertion puts "assertion failed: " before its
  // condition; the UTF-16 text arrives as the narrow bytes of the expected string.
  EXPECT_EQ(text.str(), "Here.cpp(12): Name = 'Åsa'\nThere.cpp(3): assertion failed: pointer != NULL\n");
}

class DeviceTable : public ::testing::Test {
 protected:
  // The settings in force are kept and the installed device dropped, so each test starts with no
  // device; TearDown undoes both and goes back to the real clock.
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    m_saved = platform::GetDeviceSettings();
    platform::SetDevice(nullptr);
  }
  void TearDown() override {
    platform::SetDevice(nullptr);
    platform::SetDeviceSettings(m_saved);
    platform::UseRealClock();
  }
  // Settings whose sdl backend cannot open: no display.
  static DeviceSettings WithoutDisplay() {
    // With no display variables and SDL held to its x11 driver, the sdl backend finds no display.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return Settings(8, 8, 32);
  }
  // Writes text to script.txt in the test's folder, replacing any earlier script, and returns the
  // path.
  std::string Script(const std::string& text) {
    const std::string path = (m_folder.Path() / "script.txt").string();
    std::ofstream(path) << text;
    return path;
  }
  testing_support::TempFolder m_folder;
  DeviceSettings m_saved;
};

TEST_F(DeviceTable, MadeOnFirstUseFromTheSettings) {
  EXPECT_FALSE(platform::HasDevice());
  DeviceSettings settings = Settings(20, 10, 16);
  settings.backend = "headless";
  platform::SetDeviceSettings(settings);
  // The first GetDevice makes the device from the settings; the next call returns the same one.
  platform::Device& device = platform::GetDevice();
  EXPECT_TRUE(platform::HasDevice());
  EXPECT_STREQ(device.Name(), "headless");
  EXPECT_EQ(device.Width(), 20);
  // 16 bits per pixel give RGB565.
  EXPECT_EQ(device.Format(), PixelFormat::RGB565);
  EXPECT_EQ(&platform::GetDevice(), &device);
}

TEST_F(DeviceTable, WithNoDisplayAndNoHeadlessChoiceTheProgramSaysWhyAndEnds) {
  platform::SetDeviceSettings(WithoutDisplay());
  // Headless is no fallback: with sdl unable to open, the program lists each backend's reason and
  // exits with 1.
  EXPECT_EXIT(platform::GetDevice(), ::testing::ExitedWithCode(1),
              "no screen to run on:\n  sdl: no display.*\n  headless: opens only when chosen "
              "\\(VANDREL_DEVICE=headless\\) or for an input script");
}

TEST_F(DeviceTable, AnUnknownBackendIsNamedAndTheOthersAreTried) {
  DeviceSettings settings = WithoutDisplay();
  settings.backend = "teletype";
  platform::SetDeviceSettings(settings);
  // The unknown name is reported first, and sdl is still tried after it.
  EXPECT_EXIT(platform::GetDevice(), ::testing::ExitedWithCode(1),
              "  teletype: no such backend\n  sdl: no display");
}

TEST_F(DeviceTable, AnInputScriptChoosesTheHeadlessDeviceOnTheVirtualClock) {
  DeviceSettings settings = WithoutDisplay();
  // A script with only a comment is valid and is enough to choose headless.
  settings.inputScript = Script("# nothing but a comment\n");
  platform::SetDeviceSettings(settings);
  EXPECT_STREQ(platform::GetDevice().Name(), "headless");
  EXPECT_TRUE(platform::IsVirtualClock());
}

TEST_F(DeviceTable, AnInputScriptOnTheRealClockWhenAskedFor) {
  DeviceSettings settings = WithoutDisplay();
  settings.inputScript = Script("wait 1\n");
  settings.realClock = true;
  platform::SetDeviceSettings(settings);
  EXPECT_STREQ(platform::GetDevice().Name(), "headless");
  EXPECT_FALSE(platform::IsVirtualClock());
}

TEST_F(DeviceTable, ABadInputScriptEndsTheRunWithItsLineBeforeAnythingStarts) {
  DeviceSettings settings = WithoutDisplay();
  settings.inputScript = Script("tap 1 2\n\nfrobnicate 3\n");
  platform::SetDeviceSettings(settings);
  EXPECT_EXIT(platform::GetDevice(), ::testing::ExitedWithCode(2),
              "script.txt:3: unknown command 'frobnicate'");
}

TEST_F(DeviceTable, AnInputScriptThatCannotBeReadEndsTheRun) {
  DeviceSettings settings = WithoutDisplay();
  settings.inputScript = (m_folder.Path() / "missing.txt").string();
  platform::SetDeviceSettings(settings);
  EXPECT_EXIT(platform::GetDevice(), ::testing::ExitedWithCode(2),
              "missing.txt: cannot read the input script");
}

TEST_F(DeviceTable, SetDevicePutsATestsDeviceInPlace) {
  auto own = std::make_unique<HeadlessDevice>(Settings(5, 5, 32));
  platform::Device* expected = own.get();
  // A device put in place is the one GetDevice returns, without one being made.
  platform::SetDevice(std::move(own));
  EXPECT_EQ(&platform::GetDevice(), expected);
}

}  // namespace

// VANDREL_PRESENT_TIMES set for the devices made while it lives.
class PresentTimesSetting {
 public:
  // The variable is set for as long as the object lives; copies are deleted so only one object
  // unsets it.
  explicit PresentTimesSetting(const std::string& path) {
    setenv("VANDREL_PRESENT_TIMES", path.c_str(), 1);
  }
  ~PresentTimesSetting() { unsetenv("VANDREL_PRESENT_TIMES"); }
  PresentTimesSetting(const PresentTimesSetting&) = delete;
  PresentTimesSetting& operator=(const PresentTimesSetting&) = delete;
};

// Seconds on CLOCK_MONOTONIC as a double, to compare with the times the device writes.
double MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

TEST(HeadlessDevice, EachPresentAppendsItsMonotonicTimeToThePresentTimesFile) {
  const testing_support::TempFolder folder;
  const std::filesystem::path times = folder.Path() / "times";
  // The file holds a line already, so finding only two times afterwards shows the device starts
  // the file over rather than adding to it.
  std::ofstream(times) << "left by an earlier run\n";
  double before = 0;
  double after = 0;
  {
    const PresentTimesSetting setting(times.string());
    HeadlessDevice device(Settings(4, 4, 32));
    before = MonotonicNow();
    device.Present(RECT{0, 0, 4, 4});
    device.Present(RECT{1, 1, 2, 2});
    after = MonotonicNow();
  }
  std::ifstream lines(times);
  std::vector<double> written;
  double time = 0;
  while (lines >> time) written.push_back(time);
  // The read must stop at the end of the file, not at a word that is no number.
  EXPECT_TRUE(lines.eof()) << "a line that is no time";
  ASSERT_EQ(written.size(), 2u);
  EXPECT_LE(before, written[0]);
  EXPECT_LE(written[0], written[1]);
  EXPECT_LE(written[1], after);
}

TEST(HeadlessDevice, APresentTimesFileThatCannotBeMadeLeavesPresentsAsTheyAre) {
  const testing_support::TempFolder folder;
  // The folder "missing" is never made, so the file cannot be opened.
  const PresentTimesSetting setting((folder.Path() / "missing" / "times").string());
  HeadlessDevice device(Settings(2, 1, 32));
  Put(device, 1, 0, 0x00ABCDEF);
  device.Present(RECT{0, 0, 2, 1});
  // Presents show the pixels as usual, 0x00ABCDEF at pixel 1, 0.
  EXPECT_EQ(device.ShownPixels(), (std::vector<uint32_t>{0, 0x00ABCDEF}));
}
