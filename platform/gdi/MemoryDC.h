#pragma once
// Device contexts over pixel memory the layer owns: the framebuffer region of a window, the
// memory of a DirectDraw surface. The window manager and DirectDraw make their DCs here.
#include <cstdint>

#include "wintypes.h"

namespace platform {

enum class GdiPixelFormat { RGB565, XRGB8888, ARGB8888 };

struct PixelBuffer {
  uint8_t* pixels = nullptr;  // first byte of the first row
  int width = 0;
  int height = 0;
  int pitch = 0;  // bytes from one row to the next
  GdiPixelFormat format = GdiPixelFormat::XRGB8888;
};

// A DC whose logical (0, 0) is at origin in the buffer and whose drawing is clipped to clip
// (buffer coordinates, cut to the buffer). The memory must outlive the DC. A fresh DC has
// the stock black pen, white brush and system font selected, the current position (0, 0),
// text colour black, background white and opaque.
HDC CreateMemoryDC(const PixelBuffer& buffer, POINT origin, RECT clip);
// Releases a DC made by CreateMemoryDC; the objects selected into it are not deleted.
BOOL DeleteMemoryDC(HDC dc);
// The buffer, origin and clip a DC draws into; FALSE for a handle that is no DC.
BOOL GetMemoryDCTarget(HDC dc, PixelBuffer* buffer, POINT* origin, RECT* clip);

}  // namespace platform
