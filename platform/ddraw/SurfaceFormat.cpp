#include "ddraw/SurfaceFormat.h"

namespace platform {

SurfaceFormat DisplaySurfaceFormat(PixelFormat display) {
  return display == PixelFormat::RGB565 ? SurfaceFormat::RGB565 : SurfaceFormat::XRGB8888;
}

int SurfaceBytesPerPixel(SurfaceFormat format) { return format == SurfaceFormat::RGB565 ? 2 : 4; }

pixman_format_code_t PixmanFormat(SurfaceFormat format) {
  switch (format) {
    case SurfaceFormat::RGB565:
      return PIXMAN_r5g6b5;
    case SurfaceFormat::XRGB8888:
      return PIXMAN_x8r8g8b8;
    case SurfaceFormat::ARGB8888:
      return PIXMAN_a8r8g8b8;
  }
  return PIXMAN_x8r8g8b8;
}

GdiPixelFormat GdiFormat(SurfaceFormat format) {
  switch (format) {
    case SurfaceFormat::RGB565:
      return GdiPixelFormat::RGB565;
    case SurfaceFormat::XRGB8888:
      return GdiPixelFormat::XRGB8888;
    case SurfaceFormat::ARGB8888:
      return GdiPixelFormat::ARGB8888;
  }
  return GdiPixelFormat::XRGB8888;
}

DDPIXELFORMAT DescribeFormat(SurfaceFormat format) {
  DDPIXELFORMAT described{};
  described.dwSize = sizeof(DDPIXELFORMAT);
  described.dwFlags = DDPF_RGB;
  if (format == SurfaceFormat::RGB565) {
    described.dwRGBBitCount = 16;
    described.dwRBitMask = 0xF800;
    described.dwGBitMask = 0x07E0;
    described.dwBBitMask = 0x001F;
    return described;
  }
  described.dwRGBBitCount = 32;
  described.dwRBitMask = 0x00FF0000;
  described.dwGBitMask = 0x0000FF00;
  described.dwBBitMask = 0x000000FF;
  if (format == SurfaceFormat::ARGB8888) {
    described.dwFlags |= DDPF_ALPHAPIXELS;
    described.dwRGBAlphaBitMask = 0xFF000000;
  }
  return described;
}

bool ParseFormat(const DDPIXELFORMAT& described, SurfaceFormat* format) {
  if (described.dwSize != sizeof(DDPIXELFORMAT) || (described.dwFlags & DDPF_RGB) == 0) {
    return false;
  }
  for (SurfaceFormat candidate :
       {SurfaceFormat::RGB565, SurfaceFormat::XRGB8888, SurfaceFormat::ARGB8888}) {
    const DDPIXELFORMAT known = DescribeFormat(candidate);
    const DWORD alphaMask =
        (described.dwFlags & DDPF_ALPHAPIXELS) != 0 ? described.dwRGBAlphaBitMask : 0;
    if (described.dwRGBBitCount == known.dwRGBBitCount &&
        described.dwRBitMask == known.dwRBitMask && described.dwGBitMask == known.dwGBitMask &&
        described.dwBBitMask == known.dwBBitMask && alphaMask == known.dwRGBAlphaBitMask) {
      *format = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace platform
