#include "ddraw/PixelCopy.h"

namespace platform {

void CopyPixels(pixman_image_t* destination, const RECT& dstRect, pixman_image_t* source,
                const RECT& srcRect) {
  const int srcWidth = srcRect.right - srcRect.left;
  const int srcHeight = srcRect.bottom - srcRect.top;
  const int dstWidth = dstRect.right - dstRect.left;
  const int dstHeight = dstRect.bottom - dstRect.top;
  if (srcWidth == dstWidth && srcHeight == dstHeight) {
    pixman_image_set_transform(source, nullptr);
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, destination, srcRect.left, srcRect.top,
                             0, 0, dstRect.left, dstRect.top, dstWidth, dstHeight);
    return;
  }
  // Destination pixel i of the rectangle samples the source at
  // srcRect.left + (i + 0.5) * srcWidth / dstWidth.
  pixman_transform_t transform;
  pixman_transform_init_identity(&transform);
  transform.matrix[0][0] = pixman_double_to_fixed(static_cast<double>(srcWidth) / dstWidth);
  transform.matrix[1][1] = pixman_double_to_fixed(static_cast<double>(srcHeight) / dstHeight);
  transform.matrix[0][2] = pixman_int_to_fixed(srcRect.left);
  transform.matrix[1][2] = pixman_int_to_fixed(srcRect.top);
  const bool shrinking = srcWidth > dstWidth || srcHeight > dstHeight;
  pixman_image_set_transform(source, &transform);
  pixman_image_set_filter(source, shrinking ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
                          nullptr, 0);
  // Samples near the edges stay on the image's own edge pixels.
  pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, destination, 0, 0, 0, 0, dstRect.left,
                           dstRect.top, dstWidth, dstHeight);
  pixman_image_set_transform(source, nullptr);
}

}  // namespace platform
