#pragma once
// An icon's pixels, for the device's window icon.
#include <cstdint>
#include <vector>

#include "wintypes.h"

namespace platform {

// The icon's image as 32-bit ARGB words (transparent pixels 0), row after row; false for a
// handle that names no icon.
bool IconPixels(HICON icon, int* width, int* height, std::vector<uint32_t>* argb);

}  // namespace platform
