#include "device/ScreenBuffers.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

uint32_t ToXrgb(const uint8_t* pixel, PixelFormat format) {
  if (format == PixelFormat::RGB565) {
    uint16_t value;
    std::memcpy(&value, pixel, 2);
    const uint32_t r = (value >> 11) & 0x1F, g = (value >> 5) & 0x3F, b = value & 0x1F;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
  }
  uint32_t value;
  std::memcpy(&value, pixel, 4);
  return value & 0x00FFFFFF;
}

}  // namespace

ScreenBuffers::ScreenBuffers(int width, int height, PixelFormat format)
    : m_width(std::max(1, width)),
      m_height(std::max(1, height)),
      m_format(format),
      m_pitch((m_width * BytesPerPixel(m_format) + 3) / 4 * 4),
      m_framebuffer(static_cast<size_t>(m_pitch) * m_height),
      m_staging(m_framebuffer.size()),
      m_shown(m_framebuffer.size()) {}

RECT ScreenBuffers::Present(const RECT& rect, const Device::PresentFilter& filter) {
  const int left = std::clamp<int>(rect.left, 0, m_width);
  const int right = std::clamp<int>(rect.right, left, m_width);
  const int top = std::clamp<int>(rect.top, 0, m_height);
  const int bottom = std::clamp<int>(rect.bottom, top, m_height);
  const RECT clipped{left, top, right, bottom};
  if (left == right || top == bottom) return clipped;
  const size_t rowBytes = static_cast<size_t>(right - left) * BytesPerPixel(m_format);
  auto offset = [&](int y) {
    return static_cast<size_t>(y) * m_pitch + static_cast<size_t>(left) * BytesPerPixel(m_format);
  };
  std::lock_guard<std::mutex> lock(m_mutex);
  for (int y = top; y < bottom; ++y)
    std::memcpy(&m_staging[offset(y)], &m_framebuffer[offset(y)], rowBytes);
  if (filter) filter(m_staging.data(), m_pitch, clipped);
  for (int y = top; y < bottom; ++y)
    std::memcpy(&m_shown[offset(y)], &m_staging[offset(y)], rowBytes);
  return clipped;
}

std::vector<uint32_t> ScreenBuffers::ShownPixels() const {
  std::vector<uint32_t> pixels(static_cast<size_t>(m_width) * m_height);
  const int bytes = BytesPerPixel(m_format);
  std::lock_guard<std::mutex> lock(m_mutex);
  for (int y = 0; y < m_height; ++y) {
    const uint8_t* row = &m_shown[static_cast<size_t>(y) * m_pitch];
    uint32_t* out = &pixels[static_cast<size_t>(y) * m_width];
    for (int x = 0; x < m_width; ++x) out[x] = ToXrgb(row + x * bytes, m_format);
  }
  return pixels;
}

void ScreenBuffers::ReadShown(const std::function<void(const uint8_t*, int)>& use) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  use(m_shown.data(), m_pitch);
}

}  // namespace platform
