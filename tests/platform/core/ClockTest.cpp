#include <gtest/gtest.h>

#include <atomic>
#include <functional>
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

// A registered worker that waits on the clock for jobs; each job is many steps of running.
class Worker {
 public:
  static constexpr int kSteps = 2000;

  Worker()
      : m_thread([this] {
          std::unique_lock<std::mutex> lock(m_mutex);
          for (;;) {
            platform::WaitUntil(lock, m_queue, platform::kForever, [&] { return m_jobs > 0 || m_stop; });
            if (m_stop) return;
            --m_jobs;
            lock.unlock();
            for (int i = 0; i < kSteps; ++i) {
              ++m_steps;
              std::this_thread::yield();
            }
            lock.lock();
          }
        }) {}
  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
      platform::Notify(m_queue);
    }
    m_thread.Join();
  }
  void Give() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_jobs;
    platform::Notify(m_queue);
  }
  int Steps() const { return m_steps; }

 private:
  std::mutex m_mutex;
  platform::WaitQueue m_queue;
  int m_jobs = 0;
  bool m_stop = false;
  std::atomic<int> m_steps{0};
  platform::RegisteredThread m_thread;
};

bool WaitForIdle(const std::function<bool()>& stop = [] { return false; }) {
  std::mutex mutex;
  platform::WaitQueue queue;
  std::unique_lock<std::mutex> lock(mutex);
  return platform::WaitForIdle(lock, queue, stop);
}

TEST_F(VirtualClock, AnIdleWaitEndsOnlyOnceTheOthersHaveDoneAllTheyWereGiven) {
  Worker worker;
  EXPECT_TRUE(WaitForIdle());
  for (int job = 1; job <= 3; ++job) {
    worker.Give();
    EXPECT_TRUE(WaitForIdle());
    EXPECT_EQ(worker.Steps(), job * Worker::kSteps) << "a woken thread is busy until it waits again";
  }
  EXPECT_EQ(platform::Now(), 0u);
}

TEST_F(VirtualClock, TimeStandsStillDuringAnIdleWait) {
  std::atomic<int> wakes{0};
  std::atomic<bool> done{false};
  platform::RegisteredThread sleeper([&] {
    while (!done) {
      platform::SleepMs(100);
      ++wakes;
    }
  });
  EXPECT_TRUE(WaitForIdle());
  EXPECT_EQ(platform::Now(), 0u) << "the sleeper's deadline did not come";
  EXPECT_EQ(wakes, 0);
  platform::SleepMs(250);
  EXPECT_TRUE(WaitForIdle());
  EXPECT_EQ(wakes, 2) << "what was due by now has run";
  done = true;
  sleeper.Join();
}

TEST_F(VirtualClock, AnIdleWaitStopsWhenAskedWhileAnotherThreadRuns) {
  std::mutex gate;
  gate.lock();
  platform::RegisteredThread busy([&] {
    // Off the clock: busy for as long as the test holds the gate.
    std::lock_guard<std::mutex> passed(gate);
  });
  std::mutex mutex;
  platform::WaitQueue queue;
  bool stop = false;
  std::thread stopper([&] {
    std::lock_guard<std::mutex> lock(mutex);
    stop = true;
    platform::Notify(queue);
  });
  std::unique_lock<std::mutex> lock(mutex);
  EXPECT_FALSE(platform::WaitForIdle(lock, queue, [&] { return stop; }));
  lock.unlock();
  stopper.join();
  gate.unlock();
  busy.Join();
}

TEST_F(VirtualClock, ThreadsOutsideTheClockDoNotKeepItBusy) {
  std::mutex gate;
  gate.lock();
  std::thread outside([&] { std::lock_guard<std::mutex> passed(gate); });
  EXPECT_TRUE(WaitForIdle());
  gate.unlock();
  outside.join();
}

TEST(RealClock, AnIdleWaitCannotTellAndReturnsAtOnce) {
  EXPECT_TRUE(WaitForIdle());
  EXPECT_FALSE(WaitForIdle([] { return true; }));
}

TEST(RealClock, AWaitWithADeadlineReturnsFalse) {
  std::mutex mutex;
  platform::WaitQueue queue;
  std::unique_lock<std::mutex> lock(mutex);
  EXPECT_FALSE(platform::WaitUntil(lock, queue, platform::DeadlineAfter(5), [] { return false; }));
  EXPECT_GE(platform::Now(), 5u);
}

}  // namespace
