#pragma once
// Reading and writing the pixels of DirectDraw surfaces, and what the screen shows, for the
// fixtures of tests that draw. Tests that use it link platform_ddraw.
#include <ddraw.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "device/Backends.h"

namespace testing_support {

class SurfacePixels {
 protected:
  static DDSURFACEDESC Desc() {
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    return desc;
  }
  // Pixels as 32-bit words (16-bit surfaces: the 565 value), row after row.
  static std::vector<uint32_t> Read(IDirectDrawSurface* surface) {
    DDSURFACEDESC desc = Desc();
    EXPECT_EQ(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAITNOTBUSY, nullptr));
    std::vector<uint32_t> pixels;
    const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
      const auto* row = static_cast<const uint8_t*>(desc.lpSurface) + y * desc.lPitch;
      for (DWORD x = 0; x < desc.dwWidth; ++x) {
        uint32_t value = 0;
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
        std::memcpy(row + x * bytes, &value, static_cast<size_t>(bytes));
      }
    }
    ASSERT_EQ(DD_OK, surface->Unlock(nullptr));
  }
  // A COLORREF (0x00BBGGRR) as the pixel it gives, 0x00RRGGBB.
  static uint32_t Rgb(COLORREF colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
  }
  // What the screen shows at (x, y), 0x00RRGGBB.
  static uint32_t Shown(int x, int y) {
    const auto& device = platform::GetDevice();
    return device.ShownPixels()[static_cast<size_t>(y * device.Width() + x)] & 0xFFFFFF;
  }
};

}  // namespace testing_support
