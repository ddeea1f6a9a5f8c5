#pragma once
// Memory for decoded pixels. The block of the bitmap freed last is kept for the next one
// that fits in it, so that loading picture after picture does not fault fresh pages in each
// time.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

struct BitmapBlock {
  std::unique_ptr<uint8_t[]> memory;
  size_t capacity = 0;
};

// At least size bytes, not initialised; no memory when it cannot be had.
BitmapBlock AllocateBitmapMemory(size_t size);
void FreeBitmapMemory(BitmapBlock block);

}  // namespace platform
