#pragma once
// Shrinking by area: each pixel of the result is the mean of exactly the part of the source
// that it covers, whatever the ratio, so that every source pixel counts with the share of it
// that falls into each result pixel, and fine detail (stripes of any period, a checkerboard)
// turns into its mean colour instead of aliasing, as a photo viewer shows a large photo.
#include <pixman.h>

#include <cstdint>
#include <memory>

#include "wintypes.h"

namespace platform {

// The averaged picture: its pixels, and an image over them in a 32-bit format.
struct AveragedPixels {
  std::unique_ptr<uint32_t[]> pixels;
  pixman_image_t* image = nullptr;  // the caller unrefs it
  int width = 0;
  int height = 0;
};

// Averages srcRect of source (non-empty and inside it) into width x height pixels, each at
// most the rectangle's own width and height: pixel (c, r) is the mean of the source area
// from srcRect.left + c x w to srcRect.left + (c + 1) x w across, w = the rectangle's width
// / width, and likewise down, each channel on its own and rounded to the nearest. A width
// (or height) equal to the rectangle's leaves that direction as it is. A source of 32 bits a
// pixel is read in place, any other format through a 32-bit copy of one row at a time; a
// large shrink of a source read in place shares its rows out among threads of its own, one a
// core, and returns once they are done. The image is nullptr when the memory cannot be had.
AveragedPixels AverageAreas(pixman_image_t* source, const RECT& srcRect, int width, int height);

}  // namespace platform
