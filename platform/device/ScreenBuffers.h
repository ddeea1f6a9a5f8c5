#pragma once
// The memory of a screen: the framebuffer the layer draws into, and the image shown on the
// screen, which Present fills from the framebuffer through the present filter. Shared by the
// backends; thread-safe.
#include <functional>
#include <mutex>
#include <vector>

#include "device/Device.h"

namespace platform {

class ScreenBuffers {
 public:
  // width and height of at least 1; rows start on 4-byte boundaries, as pixman needs of
  // memory it wraps.
  ScreenBuffers(int width, int height, PixelFormat format);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  PixelFormat Format() const { return m_format; }
  int Pitch() const { return m_pitch; }
  uint8_t* Pixels() { return m_framebuffer.data(); }

  // Copies rect of the framebuffer, clipped to the screen, through filter onto the shown
  // image. Returns the clipped rect, empty when nothing of it is on the screen.
  RECT Present(const RECT& rect, const Device::PresentFilter& filter);
  // The shown image as XRGB8888 words, row after row.
  std::vector<uint32_t> ShownPixels() const;
  // Calls use with the shown image (Format(), rows Pitch() apart), which stays still meanwhile.
  void ReadShown(const std::function<void(const uint8_t* pixels, int pitch)>& use) const;

 private:
  int m_width;
  int m_height;
  PixelFormat m_format;
  int m_pitch;
  std::vector<uint8_t> m_framebuffer;

  mutable std::mutex m_mutex;
  std::vector<uint8_t> m_staging;  // the screen-sized copy the present filter works on
  std::vector<uint8_t> m_shown;
};

}  // namespace platform
