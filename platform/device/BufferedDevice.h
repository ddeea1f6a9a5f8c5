#pragma once
// A device whose screen lives in memory (ScreenBuffers), in the size, format and capabilities
// its settings give: what the backends share of the interface.
#include "device/Device.h"
#include "device/ScreenBuffers.h"

namespace platform {

class BufferedDevice : public Device {
 public:
  int Width() const override { return m_screen.Width(); }
  int Height() const override { return m_screen.Height(); }
  PixelFormat Format() const override { return m_screen.Format(); }
  int Pitch() const override { return m_screen.Pitch(); }
  uint8_t* Pixels() override { return m_screen.Pixels(); }
  DeviceCaps Caps() const override { return m_caps; }
  std::vector<uint32_t> ShownPixels() const override { return m_screen.ShownPixels(); }

 protected:
  // A screen of width x height pixels in the settings' depth, with their capabilities.
  BufferedDevice(int width, int height, const DeviceSettings& settings)
      : m_screen(width, height,
                 settings.bitsPerPixel == 16 ? PixelFormat::RGB565 : PixelFormat::XRGB8888),
        m_caps{settings.capsBackBuffer, settings.capsFlip, settings.capsOverlay} {}

  ScreenBuffers m_screen;

 private:
  DeviceCaps m_caps;
};

}  // namespace platform
