#pragma once
// Shrinks that repeat frame after frame: a picture drawn again and again at the same size
// (the done picture under every step) is shrunk once and then copied. A shrink is kept only
// when it comes again soon after it was first seen, so that pictures drawn once (each step of
// a list) cost no memory; a few shrinks are kept at most, each the size of what it was drawn
// into, and a picture's are dropped when it changes or goes.
#include <pixman.h>

#include <cstdint>

#include "wintypes.h"

namespace platform {

// What a shrink is made from: the source picture (an identity that no other picture ever has),
// the version of its pixels, and the rectangle taken.
struct ShrinkSource {
  pixman_image_t* image;
  uint64_t picture;
  uint64_t version;
  RECT rect;
};

// Copies source.rect of source.image into dstRect of destination, scaled to fit, exactly as
// CopyPixels does (both rectangles non-empty and inside their images), from a kept shrink
// when there is one. Any thread.
void CopyPixelsKept(pixman_image_t* destination, const RECT& dstRect, const ShrinkSource& source);
// Drops what is kept of picture (it changed, or it goes).
void ForgetShrinks(uint64_t picture);
// How many shrinks are kept now.
int KeptShrinkCount();

}  // namespace platform
