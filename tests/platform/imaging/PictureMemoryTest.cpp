/*
 * Checks the picture memory account that decoded bitmaps draw from. A take succeeds only when the
 * held total stays within the bound, and a refusal takes nothing. A give returns bytes, the
 * default bound is the machine's memory divided by a fixed share, and GlobalMemoryStatus reports
 * the bound and what is left. Concurrent threads together stay within the bound, and TearDown
 * resets the bound and requires each test to give back all it took.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "imaging/PictureLimits.h"
#include "imaging/PictureMemory.h"

namespace {

class PictureMemoryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::SetPictureMemoryLimit(0);
    EXPECT_EQ(0u, platform::PictureMemoryHeld());
  }
};

TEST_F(PictureMemoryTest, TakesOnlyWhatFitsWithinTheBound) {
  platform::SetPictureMemoryLimit(100);
  EXPECT_TRUE(platform::TakePictureMemory(60));
  // 60 + 41 = 101, which passes the bound of 100.
  EXPECT_FALSE(platform::TakePictureMemory(41));
  EXPECT_EQ(60u, platform::PictureMemoryHeld()) << "a refusal takes nothing";
  // 60 + 40 = 100 fits: a total equal to the bound is allowed.
  EXPECT_TRUE(platform::TakePictureMemory(40));
  EXPECT_FALSE(platform::TakePictureMemory(1));
  platform::GivePictureMemory(100);
  // Even with nothing held, 101 alone is over 100.
  EXPECT_FALSE(platform::TakePictureMemory(101));
  EXPECT_FALSE(platform::TakePictureMemory(UINT64_MAX)) << "no wrap-around";
}

TEST_F(PictureMemoryTest, TheBoundIsAShareOfTheMachinesMemory) {
  const uint64_t physical =
      static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  EXPECT_GT(platform::MachineMemoryBytes(), 0u);
  EXPECT_LE(platform::MachineMemoryBytes(), physical);
  EXPECT_EQ(platform::MachineMemoryBytes() / platform::kPictureMemoryShareOfMachine,
            platform::PictureMemoryLimit());
  platform::SetPictureMemoryLimit(5000);
  EXPECT_EQ(5000u, platform::PictureMemoryLimit());
}

TEST_F(PictureMemoryTest, GlobalMemoryStatusTellsTheBoundAndWhatIsLeft) {
  platform::SetPictureMemoryLimit(1000);
  ASSERT_TRUE(platform::TakePictureMemory(250));
  MEMORYSTATUS status{};
  GlobalMemoryStatus(&status);
  EXPECT_EQ(sizeof(MEMORYSTATUS), status.dwLength);
  EXPECT_EQ(1000u, status.dwTotalPhys);
  EXPECT_EQ(750u, status.dwAvailPhys);
  // Load is the held share in percent: 250 of 1000 is 25.
  EXPECT_EQ(25u, status.dwMemoryLoad);
  EXPECT_EQ(1000u, status.dwTotalVirtual);
  EXPECT_EQ(750u, status.dwAvailVirtual);
  EXPECT_EQ(0u, status.dwTotalPageFile);
  platform::GivePictureMemory(250);
  // 8 GiB does not fit the 32-bit fields.
  platform::SetPictureMemoryLimit(8ull << 30);
  GlobalMemoryStatus(&status);
  EXPECT_EQ(0xFFFFFFFFu, status.dwTotalPhys) << "as much as the figure holds";
  EXPECT_EQ(0xFFFFFFFFu, status.dwAvailPhys);
}

// Threads that decode ahead take from the same account as the one that loads: together they
// never hold more than the bound.
TEST_F(PictureMemoryTest, ThreadsTogetherStayWithinTheBound) {
  constexpr uint64_t kBound = 50;
  constexpr uint64_t kPicture = 10;
  platform::SetPictureMemoryLimit(kBound);
  std::atomic<uint64_t> most{0};
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        if (!platform::TakePictureMemory(kPicture)) {
          ++refused;
          continue;
        }
        // held is read after this thread's take, so it includes whatever the other threads hold at
        // that moment.
        const uint64_t held = platform::PictureMemoryHeld();
        uint64_t seen = most.load();
        // Raises most to held; when it loses a race, compare_exchange_weak reloads seen, and the
        // loop retries while held is still larger.
        while (held > seen && !most.compare_exchange_weak(seen, held)) {
        }
        platform::GivePictureMemory(kPicture);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_LE(most.load(), kBound);
  EXPECT_EQ(0u, platform::PictureMemoryHeld());
}

}  // namespace
