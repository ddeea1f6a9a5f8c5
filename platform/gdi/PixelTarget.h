#pragma once
// Writes a DC's drawing straight into its pixel memory, in logical coordinates, cut to the
// DC's clip. Shapes write opaque pixels (alpha 255 in ARGB8888, the X byte 0 in XRGB8888).
#include <cstdint>

#include "gdi/FontFace.h"
#include "gdi/GdiState.h"

namespace platform {

class PixelTarget {
 public:
  explicit PixelTarget(const DeviceContext& dc);

  // Cuts further drawing to a rectangle in logical coordinates.
  void ClipTo(const RECT& logical);
  // The clip in logical coordinates.
  RECT LogicalClip() const;

  // Half-open rectangle [left, right) x [top, bottom).
  void FillRect(int64_t left, int64_t top, int64_t right, int64_t bottom, COLORREF color);
  void FillSpan(int64_t y, int64_t x0, int64_t x1, COLORREF color) {
    FillRect(x0, y, x1, y + 1, color);
  }
  bool SetPixel(int64_t x, int64_t y, COLORREF color);
  // Blends color into the pixels by the glyph's coverage.
  void BlendGlyph(const GlyphBitmap& glyph, COLORREF color);

 private:
  uint8_t* PixelAt(int64_t bufferX, int64_t bufferY) const;

  PixelBuffer m_buffer;
  int64_t m_originX;
  int64_t m_originY;
  RECT m_clip;  // buffer coordinates
};

}  // namespace platform
