#pragma once
// The pixel formats of surfaces: the display's own (RGB565 or XRGB8888) and 32-bit ARGB.
#include <pixman.h>

#include "ddraw.h"
#include "device/Device.h"
#include "gdi/MemoryDC.h"

namespace platform {

enum class SurfaceFormat { RGB565, XRGB8888, ARGB8888 };

SurfaceFormat DisplaySurfaceFormat(PixelFormat display);
int SurfaceBytesPerPixel(SurfaceFormat format);
pixman_format_code_t PixmanFormat(SurfaceFormat format);
GdiPixelFormat GdiFormat(SurfaceFormat format);
DDPIXELFORMAT DescribeFormat(SurfaceFormat format);
// The format a description asks for; false for one that surfaces cannot have.
bool ParseFormat(const DDPIXELFORMAT& described, SurfaceFormat* format);

}  // namespace platform
