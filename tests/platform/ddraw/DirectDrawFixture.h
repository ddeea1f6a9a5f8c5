/*
 * Gives DirectDraw tests their setup and pixel access. SetUp opens the default Display, and tests
 * make surfaces through Create, Primary or Offscreen, fill and read them with Fill and Read, and
 * look at the screen through Shown. TearDown releases the DirectDraw object, expects no surface or
 * DirectDraw object to be left alive, and clears the device. Reopen runs TearDown and then opens
 * another display, so a test must release its surfaces before it switches.
 */
#pragma once
// A headless device of a chosen size, depth and capabilities, with a DirectDraw object on it.
#include <ddraw.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ddraw/DirectDrawCounts.h"
#include "device/Device.h"

namespace testing_support {

// The defaults give an 8 by 6 display at 32 bits that can flip and has no overlay.
struct Display {
  int width = 8;
  int height = 6;
  int bitsPerPixel = 32;
  bool flip = true;
  bool overlay = false;
};

class DirectDrawFixture : public ::testing::Test {
 protected:
  void Open(const Display& display) {
    platform::DeviceSettings settings;
    settings.backend = "headless";
    settings.width = display.width;
    settings.height = display.height;
    settings.bitsPerPixel = display.bitsPerPixel;
    // A back buffer is offered on every display; only flip and overlay follow the Display.
    settings.capsBackBuffer = true;
    settings.capsFlip = display.flip;
    settings.capsOverlay = display.overlay;
    platform::SetDevice(platform::CreateHeadlessDevice(settings));
    // A failing ASSERT returns only from Open, so the test itself goes on.
    ASSERT_EQ(DD_OK, DirectDrawCreate(nullptr, &m_dd, nullptr));
    ASSERT_EQ(DD_OK, m_dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL));
  }
  void SetUp() override { Open(Display{}); }
  void TearDown() override {
    if (m_dd != nullptr) m_dd->Release();
    m_dd = nullptr;
    EXPECT_EQ(0, platform::LiveSurfaceCount());
    EXPECT_EQ(0, platform::LiveDirectDrawCount());
    platform::SetDevice(nullptr);
  }
  void Reopen(const Display& display) {
    TearDown();
    Open(display);
  }

  // Zeroed, with dwSize set; callers add only the flags and fields they need.
  static DDSURFACEDESC Desc() {
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    return desc;
  }

  HRESULT Create(DDSURFACEDESC desc, IDirectDrawSurface** surface) {
    return m_dd->CreateSurface(&desc, surface, nullptr);
  }
  IDirectDrawSurface* Primary() {
    DDSURFACEDESC desc = Desc();
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* surface = nullptr;
    // EXPECT rather than ASSERT, because ASSERT needs a void function; on failure the caller gets
    // whatever Create left in surface.
    EXPECT_EQ(DD_OK, Create(desc, &surface));
    return surface;
  }
  // Offscreen in the display's format, or 32-bit ARGB.
  IDirectDrawSurface* Offscreen(int width, int height, bool argb = false) {
    DDSURFACEDESC desc = Desc();
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    // Asked-for ARGB puts alpha, red, green and blue in 8 bits each, from the top byte down.
    if (argb) {
      desc.dwFlags |= DDSD_PIXELFORMAT;
      desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
      desc.ddpfPixelFormat.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
      desc.ddpfPixelFormat.dwRGBBitCount = 32;
      desc.ddpfPixelFormat.dwRBitMask = 0x00FF0000;
      desc.ddpfPixelFormat.dwGBitMask = 0x0000FF00;
      desc.ddpfPixelFormat.dwBBitMask = 0x000000FF;
      desc.ddpfPixelFormat.dwRGBAlphaBitMask = 0xFF000000;
    }
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(DD_OK, Create(desc, &surface));
    return surface;
  }

  // Pixels as 32-bit words (16-bit surfaces: the 565 value), row after row.
  static std::vector<uint32_t> Read(IDirectDrawSurface* surface) {
    DDSURFACEDESC desc = Desc();
    EXPECT_EQ(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAITNOTBUSY, nullptr));
    std::vector<uint32_t> pixels;
    // Bytes per pixel come from the bit count, 4 or 2. Rows step by lPitch, which may be wider
    // than the pixels themselves.
    const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
      const auto* row = static_cast<const uint8_t*>(desc.lpSurface) + y * desc.lPitch;
      for (DWORD x = 0; x < desc.dwWidth; ++x) {
        uint32_t value = 0;
        // Only the pixel's own bytes are copied into a zeroed word, which gives the 565 value that
        // the comment above promises for 16-bit surfaces.
        std::memcpy(&value, row + x * bytes, static_cast<size_t>(bytes));
        pixels.push_back(value);
      }
    }
    EXPECT_EQ(DD_OK, surface->Unlock(nullptr));
    return pixels;
  }
  // Fills the surface, pixel (x, y) getting colour(x, y).
  template <class Colour>
  static void Fill(IDirectDrawSurface* surface, Colour colour) {
    DDSURFACEDESC desc = Desc();
    ASSERT_EQ(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WRITEONLY, nullptr));
    const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
      auto* row = static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch;
      for (DWORD x = 0; x < desc.dwWidth; ++x) {
        const uint32_t value = colour(static_cast<int>(x), static_cast<int>(y));
        // Only as many bytes as a pixel holds are copied, so for a 16-bit surface, colour must
        // return the 565 value, the same form Read returns.
        std::memcpy(row + x * bytes, &value, static_cast<size_t>(bytes));
      }
    }
    ASSERT_EQ(DD_OK, surface->Unlock(nullptr));
  }
  // What the screen shows at (x, y), 0x00RRGGBB.
  static uint32_t Shown(int x, int y) {
    const auto& device = platform::GetDevice();
    // The device's shown pixels run row after row, Width() to a row, and their top byte is masked
    // off.
    return device.ShownPixels()[static_cast<size_t>(y * device.Width() + x)] & 0xFFFFFF;
  }

  IDirectDraw* m_dd = nullptr;
};

}  // namespace testing_support
