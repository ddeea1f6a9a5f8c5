#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "device/headless/HeadlessDevice.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace {

using platform::DeviceSettings;
using platform::HeadlessDevice;
using platform::PixelFormat;

DeviceSettings Settings(int width, int height, int bitsPerPixel) {
  DeviceSettings settings;
  settings.width = width;
  settings.height = height;
  settings.bitsPerPixel = bitsPerPixel;
  return settings;
}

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
  EXPECT_EQ(device.Pitch(), 480 * 4);
  EXPECT_TRUE(device.Caps().backBuffer);
  EXPECT_FALSE(device.Caps().flip);
  EXPECT_TRUE(device.Caps().overlay);
  EXPECT_EQ(device.ShownPixels().size(), 480u * 640u);
}

TEST(HeadlessDevice, PresentShowsOnlyTheRectCutToTheScreen) {
  HeadlessDevice device(Settings(4, 3, 32));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) Put(device, x, y, 0xFF000000u | (x << 16) | (y << 8) | 7);
  EXPECT_EQ(device.ShownPixels(), std::vector<uint32_t>(12, 0));
  device.Present(RECT{2, 1, 10, 10});
  const std::vector<uint32_t> shown = device.ShownPixels();
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const uint32_t expected = x >= 2 && y >= 1 ? ((x << 16) | (y << 8) | 7) : 0;
      EXPECT_EQ(shown[y * 4 + x], expected) << x << ", " << y;  // the X byte is not shown
    }
  }
  device.Present(RECT{-5, -5, 0, 10});  // nothing on the screen
  EXPECT_EQ(device.ShownPixels(), shown);
}

TEST(HeadlessDevice, Rgb565IsShownAsXrgb) {
  HeadlessDevice device(Settings(3, 1, 16));
  EXPECT_EQ(device.Format(), PixelFormat::RGB565);
  EXPECT_EQ(device.Pitch(), 8) << "rows start on 4-byte boundaries";
  Put(device, 0, 0, 0xF800);
  Put(device, 1, 0, 0x07E0);
  Put(device, 2, 0, 0x0821);  // the smallest step of each channel
  device.Present(RECT{0, 0, 3, 1});
  EXPECT_EQ(device.ShownPixels(), (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x080408}));
}

TEST(HeadlessDevice, PresentFilterWorksOnTheWayToTheScreen) {
  HeadlessDevice device(Settings(4, 4, 32));
  RECT seen{};
  device.SetPresentFilter([&](uint8_t* pixels, int pitch, const RECT& rect) {
    seen = rect;
    const uint32_t marked = 0x123456;
    std::memcpy(pixels + rect.top * pitch + rect.left * 4, &marked, 4);
  });
  device.Present(RECT{1, 2, 3, 4});
  EXPECT_EQ(seen.left, 1);
  EXPECT_EQ(seen.top, 2);
  EXPECT_EQ(seen.right, 3);
  EXPECT_EQ(seen.bottom, 4);
  EXPECT_EQ(device.ShownPixels()[2 * 4 + 1], 0x123456u);
  uint32_t framebuffer;
  std::memcpy(&framebuffer, device.Pixels() + 2 * device.Pitch() + 4, 4);
  EXPECT_EQ(framebuffer, 0u);  // the framebuffer itself is left alone
}

class RecordingSink : public platform::InputSink {
 public:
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
  device.Inject(tap);
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0].x, 3);
  device.SetInputSink(nullptr);
  device.Inject(tap);
  EXPECT_EQ(sink.events.size(), 1u);
}

TEST(HeadlessDevice, ScreenshotIsAPngOfWhatIsShown) {
  testing_support::TempFolder folder;
  HeadlessDevice device(Settings(3, 2, 16));
  Put(device, 2, 1, 0x001F);
  device.Present(RECT{0, 0, 3, 2});
  const std::string path = (folder.Path() / "shot.png").string();
  ASSERT_TRUE(platform::SaveScreenshot(device, path));
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 3);
  EXPECT_EQ(cairo_image_surface_get_height(image), 2);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  uint32_t pixel;
  std::memcpy(&pixel, data + stride + 8, 4);
  EXPECT_EQ(pixel & 0xFFFFFF, 0x0000FFu);
  std::memcpy(&pixel, data, 4);
  EXPECT_EQ(pixel & 0xFFFFFF, 0u);
  cairo_surface_destroy(image);
  EXPECT_FALSE(platform::SaveScreenshot(device, (folder.Path() / "no/such/folder.png").string()));
}

class DeviceTable : public ::testing::Test {
 protected:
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
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return Settings(8, 8, 32);
  }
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
  platform::Device& device = platform::GetDevice();
  EXPECT_TRUE(platform::HasDevice());
  EXPECT_STREQ(device.Name(), "headless");
  EXPECT_EQ(device.Width(), 20);
  EXPECT_EQ(device.Format(), PixelFormat::RGB565);
  EXPECT_EQ(&platform::GetDevice(), &device);
}

TEST_F(DeviceTable, WithNoDisplayAndNoHeadlessChoiceTheProgramSaysWhyAndEnds) {
  platform::SetDeviceSettings(WithoutDisplay());
  EXPECT_EXIT(platform::GetDevice(), ::testing::ExitedWithCode(1),
              "no screen to run on:\n  sdl: no display.*\n  headless: opens only when chosen "
              "\\(VANDREL_DEVICE=headless\\) or for an input script");
}

TEST_F(DeviceTable, AnUnknownBackendIsNamedAndTheOthersAreTried) {
  DeviceSettings settings = WithoutDisplay();
  settings.backend = "teletype";
  platform::SetDeviceSettings(settings);
  EXPECT_EXIT(platform::GetDevice(), ::testing::ExitedWithCode(1),
              "  teletype: no such backend\n  sdl: no display");
}

TEST_F(DeviceTable, AnInputScriptChoosesTheHeadlessDeviceOnTheVirtualClock) {
  DeviceSettings settings = WithoutDisplay();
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
  platform::SetDevice(std::move(own));
  EXPECT_EQ(&platform::GetDevice(), expected);
}

}  // namespace
