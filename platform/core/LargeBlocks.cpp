#include "core/LargeBlocks.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {
namespace {

constexpr size_t kHugePage = 2u * 1024 * 1024;

// Builds with a sanitizer have its allocator in place of the heap's (GCC says so by its own
// macros, clang by __has_feature).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LARGE_BLOCKS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LARGE_BLOCKS_SANITIZED 1
#endif
#endif
#ifndef LARGE_BLOCKS_SANITIZED
#define LARGE_BLOCKS_SANITIZED 0
#endif
constexpr bool kHeapIsTheRuntimes = LARGE_BLOCKS_SANITIZED == 0;

// value rounded up to a whole number of units.
constexpr uintptr_t RoundUp(uintptr_t value, size_t unit) {
  return (value + unit - 1) / unit * unit;
}

// Marks the whole huge pages within [start, start + size) for huge pages.
void AdviseHugePages(void* start, size_t size) {
  const uintptr_t first = reinterpret_cast<uintptr_t>(start);
  const uintptr_t from = RoundUp(first, kHugePage);
  const uintptr_t to = (first + size) / kHugePage * kHugePage;
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// Set before main, ahead of any picture: see LargeBlocks.h.
struct HeapPolicy {
  HeapPolicy() {
    mallopt(M_MMAP_MAX, 0);
    // One heap for every thread: pictures read on other threads are freed on the GUI thread,
    // and a heap of their own would keep what they freed resident.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptHeapBytes));
    if (!kHeapIsTheRuntimes) return;
    // The heap grows by a reserve (touching none of it) marked for huge pages and keeps it as
    // its free top, where the next blocks come from.
    void* reserve = std::malloc(kHeapReserveBytes);
    if (reserve == nullptr) return;
    AdviseHugePages(reserve, kHeapReserveBytes);
    std::free(reserve);
  }
};
const HeapPolicy s_heapPolicy;

struct Block {
  uint8_t* memory;
  size_t mapped;
};

struct Kept {
  std::mutex mutex;
  std::vector<Block> blocks;
  size_t bytes = 0;
  int freesInARow = 0;  // large blocks freed since one was last asked for
  bool keeping = true;  // see KeepFreedMemory
  bool heapKeeps = true;  // the heap's trim threshold is kKeptHeapBytes
};

// Sets the heap's trim threshold, under the kept blocks' lock.
void SetHeapKeeps(Kept& kept, bool keeps) {
  if (kept.heapKeeps == keeps || !kHeapIsTheRuntimes) return;
  kept.heapKeeps = keeps;
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(keeps ? kKeptHeapBytes : kUnkeptHeapBytes));
}

Kept& FreedBlocks() {
  static Kept kept;
  return kept;
}

// Whole pages, so that the block costs what it holds: a huge page is used where the mapping
// covers one whole, the end of the block lies in ordinary pages.
size_t Mapped(size_t size) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return RoundUp(size, page);
}

// A mapping that starts on a huge-page boundary, so that the system can back it with huge
// pages.
uint8_t* MapBlock(size_t mapped) {
  void* raw =
      mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = RoundUp(start, kHugePage);
  if (aligned > start) munmap(raw, aligned - start);
  const uintptr_t end = start + mapped + kHugePage;
  if (end > aligned + mapped) {
    munmap(reinterpret_cast<void*>(aligned + mapped), end - aligned - mapped);
  }
  madvise(reinterpret_cast<void*>(aligned), mapped, MADV_HUGEPAGE);
  return reinterpret_cast<uint8_t*>(aligned);
}

}  // namespace

LargeBlock AllocateLargeBlock(size_t size) {
  LargeBlock block;
  if (size < kLargeBlockBytes) {
    block.memory = static_cast<uint8_t*>(std::malloc(size));
    return block;
  }
  const size_t mapped = Mapped(size);
  Kept& kept = FreedBlocks();
  {
    std::lock_guard<std::mutex> lock(kept.mutex);
    kept.freesInARow = 0;
    // The one freed last first: its pages are the likeliest to be in the caches still.
    for (size_t i = kept.blocks.size(); i-- > 0;) {
      if (kept.blocks[i].mapped != mapped) continue;
      block.memory = kept.blocks[i].memory;
      kept.blocks.erase(kept.blocks.begin() + static_cast<std::ptrdiff_t>(i));
      kept.bytes -= mapped;
      return block;
    }
  }
  block.memory = MapBlock(mapped);
  block.zeroed = block.memory != nullptr;
  return block;
}

void FreeLargeBlock(uint8_t* memory, size_t size) {
  if (memory == nullptr) return;
  if (size < kLargeBlockBytes) {
    std::free(memory);
    return;
  }
  const size_t mapped = Mapped(size);
  // The blocks freed longest ago make room: the recent ones are what the next pictures ask
  // for. A list going, or keeping turned off, keeps nothing.
  std::vector<Block> given;
  bool keepNone = false;
  bool trimHeap = false;
  Kept& kept = FreedBlocks();
  {
    std::lock_guard<std::mutex> lock(kept.mutex);
    const bool listGoing = ++kept.freesInARow >= kFreesOfAList;
    trimHeap = kept.freesInARow == kFreesOfAList;
    keepNone = listGoing || mapped > kKeptLargeBlockBytes || !kept.keeping;
    // The heap's top goes from here on, not from when keeping went off: a picture being loaded
    // frees small blocks before it takes its heap buffer from that top, and frees that buffer
    // after its decoded block.
    if (!kept.keeping) SetHeapKeeps(kept, false);
    while (!kept.blocks.empty() &&
           (keepNone || kept.blocks.size() >= kKeptLargeBlocks ||
            kept.bytes + mapped > kKeptLargeBlockBytes)) {
      given.push_back(kept.blocks.front());
      kept.bytes -= kept.blocks.front().mapped;
      kept.blocks.erase(kept.blocks.begin());
    }
    if (!keepNone) {
      kept.blocks.push_back(Block{memory, mapped});
      kept.bytes += mapped;
    }
  }
  if (keepNone) given.push_back(Block{memory, mapped});
  for (const Block& block : given) munmap(block.memory, block.mapped);
  // Once a run, the heap's free memory (the buffers that loading pictures used) goes too.
  if (trimHeap && kHeapIsTheRuntimes) malloc_trim(0);
}

void GiveBackKeptMemory() {
  std::vector<Block> given;
  Kept& kept = FreedBlocks();
  {
    std::lock_guard<std::mutex> lock(kept.mutex);
    given.swap(kept.blocks);
    kept.bytes = 0;
  }
  for (const Block& block : given) munmap(block.memory, block.mapped);
  if (kHeapIsTheRuntimes) malloc_trim(0);
}

void KeepFreedMemory(bool keep) {
  Kept& kept = FreedBlocks();
  std::lock_guard<std::mutex> lock(kept.mutex);
  // What is kept stays for the moment: the picture being loaded may take it, and the next
  // free gives it back.
  kept.keeping = keep;
  if (keep) SetHeapKeeps(kept, true);
}

size_t KeptLargeBlockBytes() {
  Kept& kept = FreedBlocks();
  std::lock_guard<std::mutex> lock(kept.mutex);
  return kept.bytes;
}

}  // namespace platform
