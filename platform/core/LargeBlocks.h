#pragma once
// Memory for picture-sized blocks: decoded pictures and the pixels of surfaces. A fresh page
// costs a fault the first time it is touched (on virtual machines tens of microseconds for
// each 4 KiB page), which would cost a large picture more than decoding it. So a block of
// kLargeBlockBytes or more is a mapping of its own, aligned so that the system can back it
// with huge pages where it offers them, and a few freed blocks are kept for the next block of
// the same size, so that loading picture after picture touches no fresh pages. Smaller blocks
// come from the heap. Loading frees a block or two between the blocks it asks for; when
// kFreesOfAList blocks are freed in a row with none asked for, a list of pictures is going
// (a check list closes), and what is kept for speed goes back to the system: the kept blocks,
// every further block of the run as it is freed, and the heap's free memory. Keeping can be
// turned off as well (KeepFreedMemory): once a series of pictures has ended, nothing is kept
// for a next picture that may never come.
//
// The layer also sets how the C runtime's heap treats large blocks, once, when the process
// starts (every program that links this file): glibc would map each block over 32 MiB afresh
// and give freed heap memory back to the system at once, so that a heap buffer as large as a
// picture, allocated and freed for each picture, would fault all its pages in every time.
// Instead the heap never maps blocks of its own, is one for all threads (what a decoding
// thread frees stays in no heap of its own) and keeps up to kKeptHeapBytes of freed memory at
// its top; and its first kHeapReserveBytes are marked for huge pages, so that even the first
// picture-sized buffer of the process costs a few huge-page faults rather than thousands of
// 4 KiB ones.
#include <cstddef>
#include <cstdint>

namespace platform {

// Blocks from this size up are mappings of their own.
constexpr size_t kLargeBlockBytes = 2u * 1024 * 1024;
// Freed memory that the heap keeps at its top: the largest picture the imaging component
// decodes (64 MiB of pixels), with room for its file.
constexpr size_t kKeptHeapBytes = 80u * 1024 * 1024;
// The heap's memory marked for huge pages: the largest picture's pixels and more, within what
// the heap keeps.
constexpr size_t kHeapReserveBytes = 72u * 1024 * 1024;
// What the layer keeps of freed large blocks: the ones freed last.
constexpr size_t kKeptLargeBlocks = 4;
constexpr size_t kKeptLargeBlockBytes = 128u * 1024 * 1024;
// Frees in a row that tell a list going from pictures being loaded, which free at most two
// in a row.
constexpr int kFreesOfAList = 4;

struct LargeBlock {
  uint8_t* memory = nullptr;  // nullptr when the memory cannot be had
  bool zeroed = false;        // whether every byte is known to be 0 (a fresh mapping)
};

// Freed memory that the heap keeps at its top while nothing is kept for speed: the C
// runtime's own default.
constexpr size_t kUnkeptHeapBytes = 128u * 1024;

// A block of size bytes (size > 0), not initialised unless zeroed says so.
LargeBlock AllocateLargeBlock(size_t size);
// Gives back a block that AllocateLargeBlock(size) gave; nullptr is ignored.
void FreeLargeBlock(uint8_t* memory, size_t size);
// Gives back to the system what is kept for speed: the kept blocks and the heap's free
// memory. For the end of a run of loads (a series of pictures ends).
void GiveBackKeptMemory();
// Whether freed memory is kept for the next picture (true, the default, while pictures of a
// series load) or given back as it is freed, large blocks at once and the heap's free top
// beyond kUnkeptHeapBytes (false, once a series has ended: what the last pictures of a list
// free would otherwise stay resident for as long as the list is open). Once it is off, what
// is kept still serves the blocks asked for, and goes back with the next large block freed,
// from which on the heap gives back its top too, so that the picture being loaded when a
// series ends touches no fresh memory.
void KeepFreedMemory(bool keep);
// The bytes of freed large blocks kept now.
size_t KeptLargeBlockBytes();

}  // namespace platform
