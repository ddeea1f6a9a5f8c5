#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/RegisteredThread.h"
#include "support/VirtualClock.h"

namespace {

using platform::Millis;
using testing_support::VirtualClockTest;

class VirtualClock : public VirtualClockTest {};

TEST_F(VirtualClock, ASleepOfTheOnlyThreadPassesAtOnce) {
  EXPECT_EQ(platform::Now(), 0u);
  platform::SleepMs(500);
  EXPECT_EQ(platform::Now(), 500u);
  const int64_t wall = platform::WallSeconds();
  platform::SleepMs(5000);
  EXPECT_EQ(platform::WallSeconds(), wall + 5);
  EXPECT_EQ(time(nullptr), wall + 5) << "the C runtime's time reads the same clock";
}

TEST_F(VirtualClock, TimeStandsStillWhileARegisteredThreadRuns) {
  std::mutex mutex;
  platform::WaitQueue queue;
  std::vector<Millis> wakeTimes;
  bool done = false;
  platform::RegisteredThread worker([&] {
    for (int i = 0; i < 3; ++i) {
      platform::SleepMs(500);
      std::lock_guard<std::mutex> lock(mutex);
      wakeTimes.push_back(platform::Now());
    }
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    platform::Notify(queue);
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    // Polling every 20 ms, as a stop loop does; the worker's sleeps interleave exactly.
    while (!done) {
      lock.unlock();
      platform::SleepMs(20);
      lock.lock();
    }
  }
  worker.Join();
  EXPECT_EQ(wakeTimes, (std::vector<Millis>{500, 1000, 1500}));
  // The poll due at 1500 runs beside the worker's last wake-up, before or after it.
  EXPECT_TRUE(platform::Now() == 1500u || platform::Now() == 1520u) << platform::Now();
}

TEST_F(VirtualClock, NotifyWakesAWaiterWithoutMovingTime) {
  std::mutex mutex;
  platform::WaitQueue queue;
  bool ready = false;
  platform::RegisteredThread poster([&] {
    platform::SleepMs(300);
    std::lock_guard<std::mutex> lock(mutex);
    ready = true;
    platform::Notify(queue);
  });
  std::unique_lock<std::mutex> lock(mutex);
  EXPECT_TRUE(platform::WaitUntil(lock, queue, platform::DeadlineAfter(10000), [&] { return ready; }));
  EXPECT_EQ(platform::Now(), 300u);
  lock.unlock();
  poster.Join();
}

TEST_F(VirtualClock, AWaitEndsAtItsDeadlineWhenNothingComes) {
  std::mutex mutex;
  platform::WaitQueue queue;
  std::unique_lock<std::mutex> lock(mutex);
  EXPECT_FALSE(platform::WaitUntil(lock, queue, 250, [] { return false; }));
  EXPECT_EQ(platform::Now(), 250u);
  platform::AdvanceVirtualClock(50);
  EXPECT_EQ(platform::Now(), 300u);
  EXPECT_EQ(platform::DeadlineAfter(0xFFFFFFFFu), platform::kForever);
}

TEST(RealClock, AWaitWithADeadlineReturnsFalse) {
  std::mutex mutex;
  platform::WaitQueue queue;
  std::unique_lock<std::mutex> lock(mutex);
  EXPECT_FALSE(platform::WaitUntil(lock, queue, platform::DeadlineAfter(5), [] { return false; }));
  EXPECT_GE(platform::Now(), 5u);
}

}  // namespace
