/*
 * One-block cache behind a mutex. Allocation takes the kept block when its capacity lies between
 * size and twice size, and otherwise allocates exactly size. Freeing keeps the block, replacing
 * the one kept before.
 */
#include "imaging/BitmapMemory.h"

#include <mutex>
#include <new>

#include "imaging/PictureLimits.h"

namespace platform {
namespace {

struct Spare {
  std::mutex mutex;
  BitmapBlock block;
};

Spare& Kept() {
  static Spare spare;
  return spare;
}

}  // namespace

BitmapBlock AllocateBitmapMemory(size_t size) {
  Spare& spare = Kept();
  {
    std::lock_guard<std::mutex> lock(spare.mutex);
    if (spare.block.memory && spare.block.capacity >= size && spare.block.capacity <= 2 * size) {
      return std::move(spare.block);
    }
  }
  BitmapBlock block;
  block.memory.reset(new (std::nothrow) uint8_t[size]);
  if (block.memory) block.capacity = size;
  return block;
}

void FreeBitmapMemory(BitmapBlock block) {
  // Blocks over 4 x kMaxPicturePixels bytes are dropped, not kept.
  if (!block.memory || block.capacity > 4 * kMaxPicturePixels) return;
  Spare& spare = Kept();
  std::lock_guard<std::mutex> lock(spare.mutex);
  spare.block = std::move(block);
}

}  // namespace platform
