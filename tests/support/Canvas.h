#pragma once
// A small memory DC over a white pixel buffer, for pixel tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "gdi/MemoryDC.h"

namespace testing_support {

class Canvas {
 public:
  Canvas(int width, int height, platform::GdiPixelFormat format = platform::GdiPixelFormat::XRGB8888,
         POINT origin = POINT{0, 0})
      : m_width(width), m_height(height), m_format(format), m_origin(origin) {
    const int bytes = format == platform::GdiPixelFormat::RGB565 ? 2 : 4;
    m_pitch = width * bytes;
    m_pixels.assign(static_cast<size_t>(m_pitch) * height, 0xFF);
    m_dc = platform::CreateMemoryDC(Buffer(), origin, RECT{0, 0, width, height});
  }
  ~Canvas() { Release(); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return m_dc; }
  // Deletes the DC, as a caller releases it; the pixels stay.
  void Release() {
    if (m_dc) platform::DeleteMemoryDC(m_dc);
    m_dc = nullptr;
  }
  platform::PixelBuffer Buffer() {
    return platform::PixelBuffer{m_pixels.data(), m_width, m_height, m_pitch, m_format};
  }
  uint32_t Raw(int bufferX, int bufferY) const {
    uint32_t value = 0;
    const bool narrow = m_format == platform::GdiPixelFormat::RGB565;
    std::memcpy(&value, &m_pixels[static_cast<size_t>(bufferY) * m_pitch + bufferX * (narrow ? 2 : 4)],
                narrow ? 2 : 4);
    return value;
  }
  // The colour at a logical point, as a COLORREF (XRGB8888 canvases); white off the canvas.
  COLORREF ColorAt(int x, int y) const {
    const int bx = x + m_origin.x, by = y + m_origin.y;
    if (bx < 0 || by < 0 || bx >= m_width || by >= m_height) return 0xFFFFFF;
    const uint32_t value = Raw(bx, by);
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  }
  // The logical points of the whole canvas whose colour is not white.
  std::vector<POINT> Inked() const {
    std::vector<POINT> points;
    for (int y = -m_origin.y; y < m_height - m_origin.y; ++y) {
      for (int x = -m_origin.x; x < m_width - m_origin.x; ++x) {
        if (ColorAt(x, y) != 0xFFFFFF) points.push_back(POINT{x, y});
      }
    }
    return points;
  }
  // Expects every pixel of the canvas to have the colour expected gives for its logical point.
  void ExpectImage(const std::function<COLORREF(int x, int y)>& expected) const {
    int mismatches = 0;
    for (int y = -m_origin.y; y < m_height - m_origin.y && mismatches < 10; ++y) {
      for (int x = -m_origin.x; x < m_width - m_origin.x && mismatches < 10; ++x) {
        if (ColorAt(x, y) != expected(x, y)) {
          ++mismatches;
          ADD_FAILURE() << "pixel (" << x << ", " << y << "): expected 0x" << std::hex
                        << expected(x, y) << ", got 0x" << ColorAt(x, y) << std::dec;
        }
      }
    }
  }
  // Expects exactly the union of rects (logical, half-open) to be ink of colour.
  void ExpectExactly(const std::vector<RECT>& rects, COLORREF color) const {
    ExpectImage([&](int x, int y) { return Within(rects, x, y) ? color : COLORREF{0xFFFFFF}; });
  }
  static bool Within(const std::vector<RECT>& rects, int x, int y) {
    for (const RECT& r : rects) {
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
  }
  // The bounding box of the ink (empty when none).
  RECT InkBounds() const {
    RECT bounds{0, 0, 0, 0};
    bool any = false;
    for (const POINT& p : Inked()) {
      if (!any) bounds = RECT{p.x, p.y, p.x + 1, p.y + 1};
      bounds.left = std::min<LONG>(bounds.left, p.x);
      bounds.top = std::min<LONG>(bounds.top, p.y);
      bounds.right = std::max<LONG>(bounds.right, p.x + 1);
      bounds.bottom = std::max<LONG>(bounds.bottom, p.y + 1);
      any = true;
    }
    return bounds;
  }

 private:
  int m_width;
  int m_height;
  int m_pitch = 0;
  platform::GdiPixelFormat m_format;
  POINT m_origin;
  std::vector<uint8_t> m_pixels;
  HDC m_dc = nullptr;
};

}  // namespace testing_support
