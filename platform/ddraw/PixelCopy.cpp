#include "ddraw/PixelCopy.h"

#include <algorithm>

#include "ddraw/AreaAverage.h"

namespace platform {
namespace {

// Filters the sourceWidth x sourceHeight pixels of source from (left, top) into dstRect:
// column i of the rectangle samples the source at left + (i + 0.5) x sourceWidth / dstWidth,
// and rows likewise.
void Scale(pixman_image_t* destination, const RECT& dstRect, pixman_image_t* source,
           double sourceWidth, double sourceHeight, double left, double top,
           pixman_filter_t filter) {
  const int dstWidth = dstRect.right - dstRect.left;
  const int dstHeight = dstRect.bottom - dstRect.top;
  pixman_transform_t transform;
  pixman_transform_init_identity(&transform);
  transform.matrix[0][0] = pixman_double_to_fixed(sourceWidth / dstWidth);
  transform.matrix[1][1] = pixman_double_to_fixed(sourceHeight / dstHeight);
  transform.matrix[0][2] = pixman_double_to_fixed(left);
  transform.matrix[1][2] = pixman_double_to_fixed(top);
  pixman_image_set_transform(source, &transform);
  pixman_image_set_filter(source, filter, nullptr, 0);
  // Samples near the edges stay on the image's own edge pixels.
  pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, destination, 0, 0, 0, 0, dstRect.left,
                           dstRect.top, dstWidth, dstHeight);
  pixman_image_set_transform(source, nullptr);
}

}  // namespace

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
  // Each direction that shrinks is averaged by area; one that grows takes the nearest
  // pixel of the averaged picture.
  const int averagedWidth = std::min(srcWidth, dstWidth);
  const int averagedHeight = std::min(srcHeight, dstHeight);
  if (averagedWidth < srcWidth || averagedHeight < srcHeight) {
    AveragedPixels averaged = AverageAreas(source, srcRect, averagedWidth, averagedHeight);
    // Without memory for the averaged pixels, the picture is sampled directly below.
    if (averaged.image != nullptr) {
      Scale(destination, dstRect, averaged.image, averagedWidth, averagedHeight, 0, 0,
            PIXMAN_FILTER_NEAREST);
      pixman_image_unref(averaged.image);
      return;
    }
  }
  const bool shrinking = srcWidth > dstWidth || srcHeight > dstHeight;
  Scale(destination, dstRect, source, srcWidth, srcHeight, srcRect.left, srcRect.top,
        shrinking ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST);
}

}  // namespace platform
