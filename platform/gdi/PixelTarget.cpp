#include "gdi/PixelTarget.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

struct Rgb {
  uint32_t r, g, b;
};

Rgb FromColorRef(COLORREF color) {
  return Rgb{color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
}

uint16_t Encode565(Rgb c) {
  return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}

Rgb Decode565(uint16_t pixel) {
  const uint32_t r = (pixel >> 11) & 0x1F, g = (pixel >> 5) & 0x3F, b = pixel & 0x1F;
  return Rgb{(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

uint32_t Encode8888(Rgb c, uint32_t alpha) { return (alpha << 24) | (c.r << 16) | (c.g << 8) | c.b; }

uint32_t Mix(uint32_t from, uint32_t to, uint32_t coverage) {
  return (from * (255 - coverage) + to * coverage + 127) / 255;
}

}  // namespace

PixelTarget::PixelTarget(const DeviceContext& dc)
    : m_buffer(dc.buffer), m_originX(dc.origin.x), m_originY(dc.origin.y), m_clip(dc.clip) {}

void PixelTarget::ClipTo(const RECT& logical) {
  const auto cut = [](int64_t value, LONG low, LONG high) {
    return static_cast<LONG>(std::clamp<int64_t>(value, low, high));
  };
  const RECT clip = m_clip;
  m_clip.left = cut(logical.left + m_originX, clip.left, clip.right);
  m_clip.right = cut(logical.right + m_originX, m_clip.left, clip.right);
  m_clip.top = cut(logical.top + m_originY, clip.top, clip.bottom);
  m_clip.bottom = cut(logical.bottom + m_originY, m_clip.top, clip.bottom);
}

RECT PixelTarget::LogicalClip() const {
  return RECT{static_cast<LONG>(m_clip.left - m_originX), static_cast<LONG>(m_clip.top - m_originY),
              static_cast<LONG>(m_clip.right - m_originX),
              static_cast<LONG>(m_clip.bottom - m_originY)};
}

uint8_t* PixelTarget::PixelAt(int64_t bufferX, int64_t bufferY) const {
  const int bytes = m_buffer.format == GdiPixelFormat::RGB565 ? 2 : 4;
  return m_buffer.pixels + bufferY * m_buffer.pitch + bufferX * bytes;
}

void PixelTarget::FillRect(int64_t left, int64_t top, int64_t right, int64_t bottom,
                           COLORREF color) {
  const int64_t x0 = std::max<int64_t>(left + m_originX, m_clip.left);
  const int64_t x1 = std::min<int64_t>(right + m_originX, m_clip.right);
  const int64_t y0 = std::max<int64_t>(top + m_originY, m_clip.top);
  const int64_t y1 = std::min<int64_t>(bottom + m_originY, m_clip.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  const Rgb rgb = FromColorRef(color);
  for (int64_t y = y0; y < y1; ++y) {
    uint8_t* row = PixelAt(x0, y);
    const size_t count = static_cast<size_t>(x1 - x0);
    if (m_buffer.format == GdiPixelFormat::RGB565) {
      const uint16_t pixel = Encode565(rgb);
      for (size_t i = 0; i < count; ++i) std::memcpy(row + 2 * i, &pixel, 2);
    } else {
      const uint32_t pixel =
          Encode8888(rgb, m_buffer.format == GdiPixelFormat::ARGB8888 ? 0xFF : 0x00);
      for (size_t i = 0; i < count; ++i) std::memcpy(row + 4 * i, &pixel, 4);
    }
  }
}

bool PixelTarget::SetPixel(int64_t x, int64_t y, COLORREF color) {
  const int64_t bx = x + m_originX, by = y + m_originY;
  if (bx < m_clip.left || bx >= m_clip.right || by < m_clip.top || by >= m_clip.bottom) {
    return false;
  }
  FillRect(x, y, x + 1, y + 1, color);
  return true;
}

void PixelTarget::BlendGlyph(const GlyphBitmap& glyph, COLORREF color) {
  const Rgb ink = FromColorRef(color);
  const int64_t left = glyph.left + m_originX, top = glyph.top + m_originY;
  const int64_t x0 = std::max<int64_t>(left, m_clip.left);
  const int64_t x1 = std::min<int64_t>(left + glyph.width, m_clip.right);
  const int64_t y0 = std::max<int64_t>(top, m_clip.top);
  const int64_t y1 = std::min<int64_t>(top + glyph.rows, m_clip.bottom);
  for (int64_t y = y0; y < y1; ++y) {
    const uint8_t* coverageRow = glyph.coverage + (y - top) * glyph.pitch;
    for (int64_t x = x0; x < x1; ++x) {
      const uint32_t coverage = coverageRow[x - left];
      if (coverage == 0) continue;
      uint8_t* pixel = PixelAt(x, y);
      if (m_buffer.format == GdiPixelFormat::RGB565) {
        uint16_t value;
        std::memcpy(&value, pixel, 2);
        const Rgb under = Decode565(value);
        value = Encode565(Rgb{Mix(under.r, ink.r, coverage), Mix(under.g, ink.g, coverage),
                              Mix(under.b, ink.b, coverage)});
        std::memcpy(pixel, &value, 2);
      } else {
        uint32_t value;
        std::memcpy(&value, pixel, 4);
        const Rgb under{(value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF};
        uint32_t alpha = 0;
        if (m_buffer.format == GdiPixelFormat::ARGB8888) alpha = Mix(value >> 24, 0xFF, coverage);
        value = Encode8888(Rgb{Mix(under.r, ink.r, coverage), Mix(under.g, ink.g, coverage),
                               Mix(under.b, ink.b, coverage)},
                           alpha);
        std::memcpy(pixel, &value, 4);
      }
    }
  }
}

}  // namespace platform
