#include "device/headless/HeadlessDevice.h"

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

HeadlessDevice::HeadlessDevice(const DeviceSettings& settings)
    : m_width(std::max(1, settings.width)),
      m_height(std::max(1, settings.height)),
      m_format(settings.bitsPerPixel == 16 ? PixelFormat::RGB565 : PixelFormat::XRGB8888),
      // Rows start on 4-byte boundaries, as pixman needs of memory it wraps.
      m_pitch((m_width * BytesPerPixel(m_format) + 3) / 4 * 4),
      m_caps{settings.capsBackBuffer, settings.capsFlip, settings.capsOverlay},
      m_framebuffer(static_cast<size_t>(m_pitch) * m_height),
      m_staging(m_framebuffer.size()),
      m_shown(static_cast<size_t>(m_width) * m_height) {}

void HeadlessDevice::Present(const RECT& rect) {
  const int left = std::clamp<int>(rect.left, 0, m_width);
  const int right = std::clamp<int>(rect.right, left, m_width);
  const int top = std::clamp<int>(rect.top, 0, m_height);
  const int bottom = std::clamp<int>(rect.bottom, top, m_height);
  if (left == right || top == bottom) return;
  const int bytes = BytesPerPixel(m_format);
  const PresentFilter filter = CurrentPresentFilter();
  std::lock_guard<std::mutex> lock(m_mutex);
  for (int y = top; y < bottom; ++y) {
    const size_t offset = static_cast<size_t>(y) * m_pitch + static_cast<size_t>(left) * bytes;
    std::memcpy(&m_staging[offset], &m_framebuffer[offset], static_cast<size_t>(right - left) * bytes);
  }
  if (filter) filter(m_staging.data(), m_pitch, RECT{left, top, right, bottom});
  for (int y = top; y < bottom; ++y) {
    const uint8_t* row = &m_staging[static_cast<size_t>(y) * m_pitch];
    uint32_t* shown = &m_shown[static_cast<size_t>(y) * m_width];
    for (int x = left; x < right; ++x) shown[x] = ToXrgb(row + x * bytes, m_format);
  }
}

std::vector<uint32_t> HeadlessDevice::ShownPixels() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_shown;
}

void HeadlessDevice::SetInputSink(InputSink* sink) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_sink = sink;
}

void HeadlessDevice::Inject(const InputEvent& event) {
  InputSink* sink = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    sink = m_sink;
  }
  if (sink) sink->OnInput(event);
}

std::unique_ptr<Device> CreateHeadlessDevice(const DeviceSettings& settings) {
  return std::make_unique<HeadlessDevice>(settings);
}

}  // namespace platform
