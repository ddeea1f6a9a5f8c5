#pragma once
// Copies between pixel images through pixman: plain copies, stretches and shrinks, with
// conversion between the surfaces' formats.
#include <pixman.h>

#include "wintypes.h"

namespace platform {

// Copies srcRect of source into dstRect of destination (both non-empty and inside their
// images), scaled to fit. A copy or an enlargement takes the nearest pixel, so that every
// pixel keeps its exact value. Shrinking averages, for each pixel drawn, exactly the source
// area that it covers (any ratio), so that every source pixel counts (as a photo viewer shows
// a large photo) and fine detail does not alias; a direction that does not shrink takes the
// nearest pixel.
void CopyPixels(pixman_image_t* destination, const RECT& dstRect, pixman_image_t* source,
                const RECT& srcRect);

}  // namespace platform
