#pragma once
// The headless device: the framebuffer and the shown image live in memory; input comes
// from Inject (tests, input scripts).
#include <mutex>
#include <vector>

#include "device/Device.h"

namespace platform {

class HeadlessDevice : public Device {
 public:
  explicit HeadlessDevice(const DeviceSettings& settings);

  const char* Name() const override { return "headless"; }
  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  PixelFormat Format() const override { return m_format; }
  int Pitch() const override { return m_pitch; }
  uint8_t* Pixels() override { return m_framebuffer.data(); }
  DeviceCaps Caps() const override { return m_caps; }

  void Present(const RECT& rect) override;
  std::vector<uint32_t> ShownPixels() const override;
  void SetInputSink(InputSink* sink) override;

  // Hands an event to the input sink, as a real device's input would arrive.
  void Inject(const InputEvent& event);

 private:
  int m_width;
  int m_height;
  PixelFormat m_format;
  int m_pitch;
  DeviceCaps m_caps;
  std::vector<uint8_t> m_framebuffer;

  mutable std::mutex m_mutex;
  std::vector<uint8_t> m_staging;  // the screen-sized copy the present filter works on
  std::vector<uint32_t> m_shown;   // XRGB8888
  InputSink* m_sink = nullptr;
};

}  // namespace platform
