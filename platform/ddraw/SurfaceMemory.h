#pragma once
// Pixel memory of surfaces. Large blocks are mapped on their own (with huge pages where the
// system offers them) and a few freed ones are kept for the next surfaces, so that making
// and freeing surfaces again and again, as loading pictures does, does not fault fresh pages
// in each time.
#include <cstddef>
#include <cstdint>

namespace platform {

// size bytes, all zero; nullptr when the memory cannot be had.
uint8_t* AllocateSurfaceMemory(size_t size);
void FreeSurfaceMemory(uint8_t* memory, size_t size);

}  // namespace platform
