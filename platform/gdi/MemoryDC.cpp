#include "gdi/MemoryDC.h"

#include <algorithm>

#include "gdi/GdiState.h"

namespace platform {
namespace {

int BytesPerPixel(GdiPixelFormat format) { return format == GdiPixelFormat::RGB565 ? 2 : 4; }

}  // namespace

HDC CreateMemoryDC(const PixelBuffer& buffer, POINT origin, RECT clip) {
  if (!buffer.pixels || buffer.width <= 0 || buffer.height <= 0 ||
      buffer.pitch < buffer.width * BytesPerPixel(buffer.format)) {
    return nullptr;
  }
  GdiLock lock;
  auto dc = std::make_shared<DeviceContext>();
  dc->buffer = buffer;
  dc->origin = origin;
  dc->clip = RECT{std::clamp<LONG>(clip.left, 0, buffer.width),
                  std::clamp<LONG>(clip.top, 0, buffer.height),
                  std::clamp<LONG>(clip.right, 0, buffer.width),
                  std::clamp<LONG>(clip.bottom, 0, buffer.height)};
  if (dc->clip.right < dc->clip.left) dc->clip.right = dc->clip.left;
  if (dc->clip.bottom < dc->clip.top) dc->clip.bottom = dc->clip.top;
  dc->pen = StockObject(BLACK_PEN);
  dc->brush = StockObject(WHITE_BRUSH);
  dc->font = StockObject(SYSTEM_FONT);
  return AddDC(std::move(dc));
}

BOOL DeleteMemoryDC(HDC dc) {
  GdiLock lock;
  return RemoveDC(dc) ? TRUE : FALSE;
}

BOOL GetMemoryDCTarget(HDC dc, PixelBuffer* buffer, POINT* origin, RECT* clip) {
  GdiLock lock;
  auto context = FindDC(dc);
  if (!context) return FALSE;
  if (buffer) *buffer = context->buffer;
  if (origin) *origin = context->origin;
  if (clip) *clip = context->clip;
  return TRUE;
}

}  // namespace platform
