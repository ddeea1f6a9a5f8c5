// What every backend promises (device/Device.h), tried on each: headless, and sdl in an X server
// of the test's own.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "device/headless/HeadlessDevice.h"
#include "device/sdl/SdlDevice.h"
#include "support/DeviceTests.h"
#include "support/x11/XServer.h"
#include "winuser.h"

namespace {

using platform::Device;
using platform::DeviceSettings;
using platform::InputEvent;
using platform::Millis;
using platform::PixelFormat;
using testing_support::RecordingSink;

// One backend as the tests drive it: opened, and given input from outside as it gets it.
class Backend {
 public:
  // Backends are held and deleted through this base, hence the virtual destructor.
  virtual ~Backend() = default;
  // Null when the backend cannot run here, with the reason in whyNot.
  virtual std::unique_ptr<Device> Open(const DeviceSettings& settings, std::string* whyNot) = 0;
  // x and y are pixels on the device's screen; each backend turns them into its own kind of input.
  virtual void Tap(int x, int y) = 0;
  virtual void PressReturn() = 0;
};

// Hands events straight to the HeadlessDevice's Inject; Open has no case that fails, so whyNot is
// left alone.
class HeadlessBackend : public Backend {
 public:
  std::unique_ptr<Device> Open(const DeviceSettings& settings, std::string*) override {
    auto device = std::make_unique<platform::HeadlessDevice>(settings);
    // Not owned: the caller's unique_ptr keeps the device, so Tap and PressReturn work only
    // between Open and that device's reset.
    m_device = device.get();
    return device;
  }
  void Tap(int x, int y) override {
    Inject(InputEvent::Kind::StylusDown, x, y, 0);
    Inject(InputEvent::Kind::StylusUp, x, y, 0);
  }
  void PressReturn() override {
    Inject(InputEvent::Kind::KeyDown, 0, 0, VK_RETURN);
    Inject(InputEvent::Kind::KeyUp, 0, 0, VK_RETURN);
  }

 private:
  void Inject(InputEvent::Kind kind, int x, int y, uint32_t key) {
    InputEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.virtualKey = key;
    m_device->Inject(event);
  }
  platform::HeadlessDevice* m_device = nullptr;
};

// Real X input through XTest, at the window's place on the X screen.
class SdlBackend : public Backend {
 public:
  // The 640 by 480 X server starts on the first Open and serves later ones; the opened SdlDevice
  // must show as the only mapped window, whose top-left corner goes to m_left and m_top. A failure
  // returns null, with the reason from the server, from SdlDevice::Open or from the window check.
  std::unique_ptr<Device> Open(const DeviceSettings& settings, std::string* whyNot) override {
    if (!m_server) m_server = std::make_unique<testing_support::XServer>(640, 480);
    if (!m_server->Running()) {
      *whyNot = m_server->Failure();
      return nullptr;
    }
    std::unique_ptr<Device> device = platform::SdlDevice::Open(settings, whyNot);
    const std::vector<::Window> windows = m_server->MappedWindows();
    int width = 0, height = 0;
    // Checked only when the device opened; if SdlDevice::Open failed, its null and its whyNot pass
    // through.
    if (device && (windows.size() != 1 ||
                   !m_server->WindowArea(windows[0], &m_left, &m_top, &width, &height))) {
      *whyNot = "the window is not on the X screen";
      return nullptr;
    }
    return device;
  }
  // Coordinates are window-relative: with the window at 100, 50 on the X screen, Tap(10, 20)
  // clicks at 110, 70.
  void Tap(int x, int y) override { m_server->Click(m_left + x, m_top + y); }
  void PressReturn() override {
    m_server->MovePointer(m_left, m_top);
    m_server->Key(XK_Return, true);
    m_server->Key(XK_Return, false);
  }

 private:
  // Reset with the backend, which SetUp makes anew, so each test has an X server of its own.
  std::unique_ptr<testing_support::XServer> m_server;
  int m_left = 0;
  int m_top = 0;
};

using testing_support::Settings;

// The parameter names the backend; any name but "headless" gets sdl.
class DeviceContract : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (std::string(GetParam()) == "headless") {
      m_backend = std::make_unique<HeadlessBackend>();
      return;
    }
    // A skip in SetUp leaves m_backend null and keeps the test body from running.
    if (!testing_support::XServer::Installed())
      GTEST_SKIP() << "Xvfb is not installed (scripts/deps installs it): the sdl backend's tests "
                      "need an X server";
    m_backend = std::make_unique<SdlBackend>();
  }
  void TearDown() override {
    // The device goes before the backend, while the X server it shows on still runs.
    m_device.reset();
    m_backend.reset();
  }

  // Opens the device (closing the one before), in an X server of the test's own for sdl.
  bool Open(const DeviceSettings& settings) {
    // Closing the old device first leaves the sdl backend a single mapped window to find.
    m_device.reset();
    std::string whyNot;
    m_device = m_backend->Open(settings, &whyNot);
    if (!m_device) ADD_FAILURE() << GetParam() << " cannot open: " << whyNot;
    return m_device != nullptr;
  }

  bool PumpUntil(const std::function<bool()>& done) {
    return testing_support::PumpUntil(*m_device, done);
  }
  void Settle() { testing_support::Settle(*m_device); }
  // How many times WaitEvents returns before ms have gone by: a few, unless it polls.
  int WaitsFor(Millis ms) {
    // Every call gets the same absolute deadline, so a wait that sleeps returns once or a few
    // times, and one that does not returns many times.
    const Millis deadline = platform::Now() + ms;
    int returns = 0;
    while (platform::Now() < deadline) {
      m_device->WaitEvents(deadline);
      ++returns;
    }
    return returns;
  }

  void Put(int x, int y, uint32_t value) {
    // 4 bytes for XRGB8888, 2 for RGB565; memcpy takes value's first bytes, its low bits on a
    // little-endian host.
    const int bytes = platform::BytesPerPixel(m_device->Format());
    std::memcpy(m_device->Pixels() + y * m_device->Pitch() + x * bytes, &value, bytes);
  }

  std::unique_ptr<Backend> m_backend;
  std::unique_ptr<Device> m_device;
};

TEST_P(DeviceContract, TheScreenIsTheSettingsSizeInTheirFormat) {
  struct Case {
    int bitsPerPixel;
    PixelFormat format;
    int bytes;
  };
  // Each case opens a new device; at 61 pixels of 2 bytes a row needs 122 bytes, no multiple of 4,
  // so the 16-bit pitch must reach 124.
  for (const Case& c : {Case{32, PixelFormat::XRGB8888, 4}, Case{16, PixelFormat::RGB565, 2}}) {
    SCOPED_TRACE(c.bitsPerPixel);
    DeviceSettings settings = Settings(61, 47, c.bitsPerPixel);
    settings.capsOverlay = true;
    settings.capsFlip = false;
    if (!Open(settings)) return;
    EXPECT_EQ(m_device->Width(), 61);
    EXPECT_EQ(m_device->Height(), 47);
    EXPECT_EQ(m_device->Format(), c.format);
    EXPECT_EQ(m_device->Pitch() % 4, 0);
    EXPECT_GE(m_device->Pitch(), 61 * c.bytes);
    EXPECT_NE(m_device->Pixels(), nullptr);
    EXPECT_TRUE(m_device->Caps().backBuffer);
    EXPECT_FALSE(m_device->Caps().flip);
    EXPECT_TRUE(m_device->Caps().overlay);
    EXPECT_FALSE(m_device->IsFullScreen());
    EXPECT_EQ(m_device->ShownPixels(), std::vector<uint32_t>(61u * 47u, 0)) << "black at first";
  }
}

TEST_P(DeviceContract, PresentShowsOnlyTheRectCutToTheScreen) {
  if (!Open(Settings(4, 3, 32))) return;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) Put(x, y, 0xFF000000u | (x << 16) | (y << 8) | 7);
  // Cut to the 4 by 3 screen, the rect covers x 2 to 3 and y 1 to 2; the rest stays black.
  m_device->Present(RECT{2, 1, 10, 10});
  const std::vector<uint32_t> shown = m_device->ShownPixels();
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const uint32_t expected = x >= 2 && y >= 1 ? ((x << 16) | (y << 8) | 7) : 0;
      EXPECT_EQ(shown[y * 4 + x], expected) << x << ", " << y;  // the X byte is not shown
    }
  }
  // Its right edge is 0, so cut to the screen it has no width.
  m_device->Present(RECT{-5, -5, 0, 10});  // nothing on the screen
  EXPECT_EQ(m_device->ShownPixels(), shown);
}

TEST_P(DeviceContract, Rgb565IsShownAsXrgb) {
  if (!Open(Settings(3, 1, 16))) return;
  Put(0, 0, 0xF800);
  Put(1, 0, 0x07E0);
  Put(2, 0, 0x0821);  // the smallest step of each channel
  m_device->Present(RECT{0, 0, 3, 1});
  // Channels widen to 8 bits: full 5-bit red and 6-bit green give 0xFF, and one step of red, green
  // and blue gives 0x08, 0x04 and 0x08.
  EXPECT_EQ(m_device->ShownPixels(), (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x080408}));
}

TEST_P(DeviceContract, PresentFilterWorksOnTheWayToTheScreen) {
  if (!Open(Settings(4, 4, 32))) return;
  RECT seen{};
  // Pixels on their way to the screen, with the rect as given; the filter marks the rect's
  // top-left pixel, 1, 2.
  m_device->SetPresentFilter([&](uint8_t* pixels, int pitch, const RECT& rect) {
    seen = rect;
    const uint32_t marked = 0x123456;
    std::memcpy(pixels + rect.top * pitch + rect.left * 4, &marked, 4);
  });
  m_device->Present(RECT{1, 2, 3, 4});
  EXPECT_EQ(seen.left, 1);
  EXPECT_EQ(seen.top, 2);
  EXPECT_EQ(seen.right, 3);
  EXPECT_EQ(seen.bottom, 4);
  EXPECT_EQ(m_device->ShownPixels()[2 * 4 + 1], 0x123456u);
  uint32_t framebuffer;
  // Two pitches down and 4 bytes across: pixel 1, 2 of the framebuffer, the one the filter marked
  // on the screen.
  std::memcpy(&framebuffer, m_device->Pixels() + 2 * m_device->Pitch() + 4, 4);
  EXPECT_EQ(framebuffer, 0u);  // the framebuffer itself is left alone
}

TEST_P(DeviceContract, APresentFromAnotherThreadTakesThePixelsAtOnce) {
  if (!Open(Settings(4, 4, 32))) return;
  Put(1, 1, 0xABCDEF);
  // join waits for Present to return, so the Put below comes after it.
  std::thread([&] { m_device->Present(RECT{0, 0, 4, 4}); }).join();
  Put(1, 1, 0x111111);  // drawn after the present: not shown
  // A wait with its deadline already reached, on the test thread, after that present; the screen
  // must still hold the pixels as they were when it was made.
  m_device->WaitEvents(platform::Now());
  EXPECT_EQ(m_device->ShownPixels()[1 * 4 + 1], 0xABCDEFu);
}

TEST_P(DeviceContract, AWaitWithNothingToDoLastsUntilItsDeadline) {
  if (!Open(Settings(8, 8, 32))) return;
  Settle();
  EXPECT_LE(WaitsFor(100), 3) << "the wait must sleep, not poll";
}

TEST_P(DeviceContract, WakeEndsTheWaitFromAnotherThread) {
  if (!Open(Settings(8, 8, 32))) return;
  Settle();
  const Millis deadline = platform::Now() + 20000;
  // The waker may run before or during the wait; either way the wait must end long before its 20
  // seconds.
  std::thread waker([&] { m_device->Wake(); });
  m_device->WaitEvents(deadline);
  waker.join();
  EXPECT_LT(platform::Now(), deadline);
}

TEST_P(DeviceContract, AWakeBeforeTheWaitIsNotLostAndWakesInABurstEndOneWait) {
  if (!Open(Settings(8, 8, 32))) return;
  Settle();
  std::thread([&] {
    for (int i = 0; i < 1000; ++i) m_device->Wake();
  }).join();
  // Twenty seconds off: only a wake kept from before can end this wait sooner.
  const Millis deadline = platform::Now() + 20000;
  m_device->WaitEvents(deadline);
  EXPECT_LT(platform::Now(), deadline) << "the wake-up came before the wait";
  EXPECT_LE(WaitsFor(100), 3) << "a burst of wakes is one wake-up";
}

TEST_P(DeviceContract, InputFromOutsideReachesTheSink) {
  if (!Open(Settings(64, 48, 32))) return;
  RecordingSink sink;
  m_device->SetInputSink(&sink);
  Settle();
  m_backend->Tap(10, 20);
  m_backend->PressReturn();
  // Pumped until four events are in, so a backend that passes input on only while pumping is
  // covered.
  ASSERT_TRUE(PumpUntil([&] { return sink.Events().size() >= 4; }));
  const std::vector<InputEvent> events = sink.Events();
  EXPECT_EQ(events[0].kind, InputEvent::Kind::StylusDown);
  EXPECT_EQ(events[0].x, 10);
  EXPECT_EQ(events[0].y, 20);
  EXPECT_EQ(events[1].kind, InputEvent::Kind::StylusUp);
  EXPECT_EQ(events[1].x, 10);
  EXPECT_EQ(events[1].y, 20);
  EXPECT_EQ(events[2].kind, InputEvent::Kind::KeyDown);
  EXPECT_EQ(events[2].virtualKey, uint32_t{VK_RETURN});
  EXPECT_EQ(events[3].kind, InputEvent::Kind::KeyUp);
  EXPECT_EQ(events[3].virtualKey, uint32_t{VK_RETURN});
  // With no sink, input must be dropped, not kept for the next sink.
  m_device->SetInputSink(nullptr);
  m_backend->Tap(10, 20);
  Settle();
  RecordingSink later;
  m_device->SetInputSink(&later);
  m_backend->PressReturn();
  ASSERT_TRUE(PumpUntil([&] { return later.Events().size() >= 2; }));
  EXPECT_EQ(later.Events()[0].kind, InputEvent::Kind::KeyDown) << "no sink: the tap went nowhere";
  // The first sink got nothing after it was taken off.
  EXPECT_EQ(sink.Events().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Backends, DeviceContract, ::testing::Values("headless", "sdl"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Names end in the backend, as in
                           // Backends/DeviceContract.Rgb565IsShownAsXrgb/headless.
                           return std::string(info.param);
                         });

}  // namespace
