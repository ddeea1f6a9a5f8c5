#pragma once
// A headless device of a chosen size, depth and capabilities, with a DirectDraw object on it.
#include <ddraw.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "ddraw/DirectDrawCounts.h"
#include "device/Backends.h"
#include "device/headless/HeadlessDevice.h"
#include "support/SurfacePixels.h"

namespace testing_support {

// Pixels that tell their neighbours apart, as a photograph's do; seed picks the picture.
inline uint32_t Noise(int x, int y, uint32_t seed = 0) {
  uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^
               (seed * 83492791u);
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  return 0xFF000000u | (h & 0xFFFFFF);
}

struct Display {
  int width = 8;
  int height = 6;
  int bitsPerPixel = 32;
  bool flip = true;
  bool overlay = false;
};

class DirectDrawFixture : public ::testing::Test, protected SurfacePixels {
 protected:
  void Open(const Display& display) {
    platform::DeviceSettings settings;
    settings.backend = "headless";
    settings.width = display.width;
    settings.height = display.height;
    settings.bitsPerPixel = display.bitsPerPixel;
    settings.capsBackBuffer = true;
    settings.capsFlip = display.flip;
    settings.capsOverlay = display.overlay;
    platform::SetDevice(platform::CreateHeadlessDevice(settings));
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

  HRESULT Create(DDSURFACEDESC desc, IDirectDrawSurface** surface) {
    return m_dd->CreateSurface(&desc, surface, nullptr);
  }
  IDirectDrawSurface* Primary() {
    DDSURFACEDESC desc = Desc();
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(DD_OK, Create(desc, &surface));
    return surface;
  }
  // Offscreen in the display's format, or 32-bit ARGB.
  IDirectDrawSurface* Offscreen(int width, int height, bool argb = false) {
    DDSURFACEDESC desc = Desc();
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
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

  IDirectDraw* m_dd = nullptr;
};

}  // namespace testing_support
