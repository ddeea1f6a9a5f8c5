// AlphaBlend: the source rectangle scaled onto the destination rectangle with the source
// over the destination, through pixman. As GDI defines it, the source's colours are taken
// as already multiplied by its alpha.
#include <pixman.h>

#include <algorithm>

#include "gdi/GdiState.h"
#include "wingdi.h"

namespace platform {
namespace {

pixman_format_code_t PixmanFormat(GdiPixelFormat format, bool useAlpha) {
  switch (format) {
    case GdiPixelFormat::RGB565:
      return PIXMAN_r5g6b5;
    case GdiPixelFormat::XRGB8888:
      return PIXMAN_x8r8g8b8;
    case GdiPixelFormat::ARGB8888:
      return useAlpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
  }
  return PIXMAN_x8r8g8b8;
}

pixman_image_t* ImageOf(const PixelBuffer& buffer, bool useAlpha) {
  return pixman_image_create_bits(PixmanFormat(buffer.format, useAlpha), buffer.width,
                                  buffer.height, reinterpret_cast<uint32_t*>(buffer.pixels),
                                  buffer.pitch);
}

}  // namespace
}  // namespace platform

BOOL AlphaBlend(HDC dest, int xDest, int yDest, int widthDest, int heightDest, HDC source,
                int xSource, int ySource, int widthSource, int heightSource, BLENDFUNCTION blend) {
  using namespace platform;
  GdiCall call;
  const auto to = FindDC(dest);
  const auto from = FindDC(source);
  if (!to || !from) return FALSE;
  if (widthDest <= 0 || heightDest <= 0 || widthSource <= 0 || heightSource <= 0) return FALSE;
  if (blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0 ||
      (blend.AlphaFormat != 0 && blend.AlphaFormat != AC_SRC_ALPHA)) {
    return FALSE;
  }
  const bool perPixelAlpha = blend.AlphaFormat == AC_SRC_ALPHA;
  if (perPixelAlpha && from->buffer.format != GdiPixelFormat::ARGB8888) return FALSE;

  // The source rectangle in the source's pixels must lie inside them.
  const int64_t srcLeft = int64_t{xSource} + from->origin.x;
  const int64_t srcTop = int64_t{ySource} + from->origin.y;
  if (srcLeft < 0 || srcTop < 0 || srcLeft + widthSource > from->buffer.width ||
      srcTop + heightSource > from->buffer.height) {
    return FALSE;
  }
  // The destination rectangle in the destination's pixels, cut to its clip.
  const int64_t dstLeft = int64_t{xDest} + to->origin.x;
  const int64_t dstTop = int64_t{yDest} + to->origin.y;
  const int64_t left = std::max<int64_t>(dstLeft, to->clip.left);
  const int64_t top = std::max<int64_t>(dstTop, to->clip.top);
  const int64_t right = std::min<int64_t>(dstLeft + widthDest, to->clip.right);
  const int64_t bottom = std::min<int64_t>(dstTop + heightDest, to->clip.bottom);
  if (left >= right || top >= bottom) return TRUE;

  pixman_image_t* target = ImageOf(to->buffer, true);
  pixman_image_t* picture = ImageOf(from->buffer, perPixelAlpha);
  if (target == nullptr || picture == nullptr) {
    if (target != nullptr) pixman_image_unref(target);
    if (picture != nullptr) pixman_image_unref(picture);
    return FALSE;
  }
  // Destination pixel (dstLeft + i) samples the source at srcLeft + (i + 0.5) * scale.
  pixman_transform_t transform;
  pixman_transform_init_identity(&transform);
  transform.matrix[0][0] = pixman_double_to_fixed(static_cast<double>(widthSource) / widthDest);
  transform.matrix[1][1] = pixman_double_to_fixed(static_cast<double>(heightSource) / heightDest);
  transform.matrix[0][2] = pixman_int_to_fixed(static_cast<int>(srcLeft));
  transform.matrix[1][2] = pixman_int_to_fixed(static_cast<int>(srcTop));
  pixman_image_set_transform(picture, &transform);
  const bool shrinking = widthSource > widthDest || heightSource > heightDest;
  pixman_image_set_filter(picture, shrinking ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
                          nullptr, 0);
  pixman_image_set_repeat(picture, PIXMAN_REPEAT_PAD);

  pixman_image_t* constant = nullptr;
  if (blend.SourceConstantAlpha != 255) {
    const uint16_t alpha = static_cast<uint16_t>(blend.SourceConstantAlpha * 257);
    const pixman_color_t colour{alpha, alpha, alpha, alpha};
    constant = pixman_image_create_solid_fill(&colour);
  }
  pixman_image_composite32(PIXMAN_OP_OVER, picture, constant, target,
                           static_cast<int>(left - dstLeft), static_cast<int>(top - dstTop), 0, 0,
                           static_cast<int>(left), static_cast<int>(top),
                           static_cast<int>(right - left), static_cast<int>(bottom - top));
  if (constant != nullptr) pixman_image_unref(constant);
  pixman_image_unref(picture);
  pixman_image_unref(target);
  return TRUE;
}
