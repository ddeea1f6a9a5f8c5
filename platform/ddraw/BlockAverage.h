#pragma once
// The first step of shrinking a picture by more than 2x: each block of blockWidth x
// blockHeight pixels becomes the average of its pixels, so that every source pixel counts
// and fine detail turns into its mean colour instead of aliasing.
#include <pixman.h>

#include <cstdint>
#include <memory>

#include "wintypes.h"

namespace platform {

// The largest block side: far beyond any picture's shrink, and the sums of a block fit in
// 32 bits.
constexpr int kMaxAverageBlock = 256;

// The averaged picture: its pixels, and an image over them in a 32-bit format.
struct AveragedPixels {
  std::unique_ptr<uint32_t[]> pixels;
  pixman_image_t* image = nullptr;  // the caller unrefs it
  int width = 0;
  int height = 0;
};

// Averages srcRect of source (non-empty and inside it) in blocks of blockWidth x blockHeight
// pixels (powers of two up to kMaxAverageBlock), each channel on its own and rounded to the
// nearest: pixel (c, r) of the result is the block whose top-left pixel is
// (srcRect.left + c x blockWidth, srcRect.top + r x blockHeight). Blocks that reach past the
// rectangle repeat its last column and row. A source of 32 bits a pixel is read in place,
// any other format through a 32-bit copy of its rows. The image is nullptr when the memory
// cannot be had.
AveragedPixels AverageBlocks(pixman_image_t* source, const RECT& srcRect, int blockWidth,
                             int blockHeight);

}  // namespace platform
