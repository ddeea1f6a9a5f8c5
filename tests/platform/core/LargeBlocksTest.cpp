#include "core/LargeBlocks.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using platform::AllocateLargeBlock;
using platform::FreeLargeBlock;
using platform::kKeptLargeBlocks;
using platform::kLargeBlockBytes;
using platform::LargeBlock;

constexpr uintptr_t kHugePage = 2u * 1024 * 1024;

// Each case its own size, so that no block another case kept can answer it.
size_t LargeSize(int n) { return kLargeBlockBytes + static_cast<size_t>(n) * 8192 + 100; }

TEST(LargeBlocksTest, SmallBlocksComeFromTheHeap) {
  const LargeBlock block = AllocateLargeBlock(1000);
  ASSERT_NE(nullptr, block.memory);
  EXPECT_FALSE(block.zeroed);
  std::memset(block.memory, 0xAB, 1000);
  FreeLargeBlock(block.memory, 1000);
  FreeLargeBlock(nullptr, 1000);
}

TEST(LargeBlocksTest, AFreshBlockIsZeroAndLiesOnAHugePageBoundary) {
  const size_t size = LargeSize(1);
  const LargeBlock block = AllocateLargeBlock(size);
  ASSERT_NE(nullptr, block.memory);
  EXPECT_TRUE(block.zeroed);
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block.memory) % kHugePage);
  const std::vector<uint8_t> zeros(size, 0);
  EXPECT_EQ(0, std::memcmp(zeros.data(), block.memory, size));
  std::memset(block.memory, 0xCD, size);
  FreeLargeBlock(block.memory, size);
}

TEST(LargeBlocksTest, AFreedBlockServesTheNextOfItsSizeAsItWasLeft) {
  const size_t size = LargeSize(2);
  const LargeBlock first = AllocateLargeBlock(size);
  ASSERT_NE(nullptr, first.memory);
  first.memory[size - 1] = 0x5A;
  FreeLargeBlock(first.memory, size);

  const LargeBlock other = AllocateLargeBlock(LargeSize(3));
  EXPECT_NE(first.memory, other.memory) << "a block of another size";
  const LargeBlock again = AllocateLargeBlock(size);
  EXPECT_EQ(first.memory, again.memory);
  EXPECT_FALSE(again.zeroed);
  EXPECT_EQ(0x5A, again.memory[size - 1]);
  FreeLargeBlock(other.memory, LargeSize(3));
  FreeLargeBlock(again.memory, size);
}

TEST(LargeBlocksTest, OnlyAFewFreedBlocksAreKept) {
  // Pictures being loaded: a block or two freed between blocks asked for.
  const size_t size = LargeSize(4);
  std::vector<uint8_t*> blocks;
  for (size_t i = 0; i <= kKeptLargeBlocks; ++i) blocks.push_back(AllocateLargeBlock(size).memory);
  for (size_t i = 0; i < blocks.size(); i += 2) {
    FreeLargeBlock(blocks[i], size);
    if (i + 1 < blocks.size()) FreeLargeBlock(blocks[i + 1], size);
    FreeLargeBlock(AllocateLargeBlock(LargeSize(5)).memory, LargeSize(5));
  }
  EXPECT_LE(platform::KeptLargeBlockBytes(),
            kKeptLargeBlocks * (LargeSize(5) + 2 * kHugePage));
  size_t kept = 0;
  blocks.clear();
  for (size_t i = 0; i <= kKeptLargeBlocks; ++i) {
    const LargeBlock block = AllocateLargeBlock(size);
    if (!block.zeroed) ++kept;
    blocks.push_back(block.memory);
  }
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, kKeptLargeBlocks) << "at most the bound, the other size's block among them";
  for (uint8_t* memory : blocks) FreeLargeBlock(memory, size);
}

TEST(LargeBlocksTest, AListGoingGivesBackWhatIsKept) {
  const size_t size = LargeSize(6);
  // A list's blocks, and one kept from a picture loaded after them.
  std::vector<uint8_t*> list;
  for (int i = 0; i < platform::kFreesOfAList + 2; ++i) {
    list.push_back(AllocateLargeBlock(size).memory);
  }
  FreeLargeBlock(AllocateLargeBlock(size).memory, size);
  ASSERT_GT(platform::KeptLargeBlockBytes(), 0u) << "nothing kept before";
  for (uint8_t* memory : list) FreeLargeBlock(memory, size);
  EXPECT_EQ(0u, platform::KeptLargeBlockBytes());
  const LargeBlock fresh = AllocateLargeBlock(size);
  EXPECT_TRUE(fresh.zeroed) << "a block of the list kept";
  FreeLargeBlock(fresh.memory, size);
}

TEST(LargeBlocksTest, WhatIsKeptCanBeGivenBack) {
  const size_t size = LargeSize(7);
  FreeLargeBlock(AllocateLargeBlock(size).memory, size);
  ASSERT_GT(platform::KeptLargeBlockBytes(), 0u);
  platform::GiveBackKeptMemory();
  EXPECT_EQ(0u, platform::KeptLargeBlockBytes());
  const LargeBlock fresh = AllocateLargeBlock(size);
  EXPECT_TRUE(fresh.zeroed);
  FreeLargeBlock(fresh.memory, size);
}

TEST(LargeBlocksTest, WithKeepingOffWhatIsFreedGoesBackAtOnce) {
  // Whatever happens here, the cases after this one find keeping on.
  struct KeepingOnAfter {
    ~KeepingOnAfter() { platform::KeepFreedMemory(true); }
  } keepingOnAfter;
  const size_t size = LargeSize(8);
  const LargeBlock first = AllocateLargeBlock(size);
  const LargeBlock second = AllocateLargeBlock(size);
  FreeLargeBlock(first.memory, size);
  FreeLargeBlock(second.memory, size);
  ASSERT_GT(platform::KeptLargeBlockBytes(), 0u);
  platform::KeepFreedMemory(false);
  // The picture being loaded as keeping goes off takes what is kept...
  const LargeBlock again = AllocateLargeBlock(size);
  EXPECT_FALSE(again.zeroed) << "what was kept serves still";
  EXPECT_GT(platform::KeptLargeBlockBytes(), 0u);
  // ...and its free gives back the block and everything kept.
  FreeLargeBlock(again.memory, size);
  EXPECT_EQ(0u, platform::KeptLargeBlockBytes());
  const LargeBlock fresh = AllocateLargeBlock(size);
  EXPECT_TRUE(fresh.zeroed);
  FreeLargeBlock(fresh.memory, size);
  EXPECT_EQ(0u, platform::KeptLargeBlockBytes());
  // A picture-sized buffer of the heap: its memory does not stay at the heap's top. (The
  // sanitizers' heaps report no top: the check holds there without saying anything.)
  constexpr size_t kBuffer = 16u * 1024 * 1024;
  void* buffer = std::malloc(kBuffer);
  ASSERT_NE(nullptr, buffer);
  std::memset(buffer, 1, kBuffer);
  std::free(buffer);
  EXPECT_LT(mallinfo2().keepcost, kBuffer / 4);

  platform::KeepFreedMemory(true);
  FreeLargeBlock(AllocateLargeBlock(size).memory, size);
  EXPECT_GT(platform::KeptLargeBlockBytes(), 0u) << "kept again";
}

}  // namespace
