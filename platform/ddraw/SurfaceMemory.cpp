#include "ddraw/SurfaceMemory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {
namespace {

constexpr size_t kHugePage = 2u * 1024 * 1024;
// Smaller blocks come from the ordinary heap.
constexpr size_t kLargeBlock = kHugePage;
// What the cache keeps of freed blocks.
constexpr size_t kCachedBlocks = 4;
constexpr size_t kCachedBytes = 128u * 1024 * 1024;

struct Block {
  uint8_t* memory;
  size_t mapped;
};

struct Cache {
  std::mutex mutex;
  std::vector<Block> blocks;
  size_t bytes = 0;
};

Cache& FreedBlocks() {
  static Cache cache;
  return cache;
}

size_t Mapped(size_t size) { return (size + kHugePage - 1) / kHugePage * kHugePage; }

// A mapping aligned to the huge-page size, so that the system can back it with huge pages.
uint8_t* MapBlock(size_t mapped) {
  void* raw =
      mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) munmap(raw, aligned - start);
  const uintptr_t end = start + mapped + kHugePage;
  if (end > aligned + mapped)
    munmap(reinterpret_cast<void*>(aligned + mapped), end - aligned - mapped);
  madvise(reinterpret_cast<void*>(aligned), mapped, MADV_HUGEPAGE);
  return reinterpret_cast<uint8_t*>(aligned);
}

}  // namespace

uint8_t* AllocateSurfaceMemory(size_t size) {
  if (size < kLargeBlock) return static_cast<uint8_t*>(std::calloc(size, 1));
  const size_t mapped = Mapped(size);
  Cache& cache = FreedBlocks();
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    for (size_t i = 0; i < cache.blocks.size(); ++i) {
      if (cache.blocks[i].mapped != mapped) continue;
      uint8_t* memory = cache.blocks[i].memory;
      cache.blocks.erase(cache.blocks.begin() + static_cast<std::ptrdiff_t>(i));
      cache.bytes -= mapped;
      std::memset(memory, 0, size);
      return memory;
    }
  }
  // Fresh mappings are zero already.
  return MapBlock(mapped);
}

void FreeSurfaceMemory(uint8_t* memory, size_t size) {
  if (memory == nullptr) return;
  if (size < kLargeBlock) {
    std::free(memory);
    return;
  }
  const size_t mapped = Mapped(size);
  Cache& cache = FreedBlocks();
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.blocks.size() < kCachedBlocks && cache.bytes + mapped <= kCachedBytes) {
      cache.blocks.push_back(Block{memory, mapped});
      cache.bytes += mapped;
      return;
    }
  }
  munmap(memory, mapped);
}

}  // namespace platform
