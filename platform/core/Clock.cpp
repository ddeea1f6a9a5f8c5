#include "core/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "core/LockRules.h"

namespace platform {
namespace {

struct Waiter {
  WaitQueue* queue = nullptr;
  Millis deadline = 0;
  bool registered = false;
  bool runnable = false;
  bool idleWatch = false;  // in WaitForIdle: woken once the others are idle, not by time
  std::condition_variable cv;
};

std::mutex s_mutex;
std::atomic<bool> s_virtual{false};
Millis s_virtualNow = 0;
int64_t s_wallStart = 0;
int s_registered = 0;
int s_waitingRegistered = 0;
int s_idleWatching = 0;  // registered threads in WaitForIdle
std::vector<Waiter*> s_waiters;
thread_local int t_registrations = 0;

const std::chrono::steady_clock::time_point s_realStart = std::chrono::steady_clock::now();

// Under s_mutex.
void MakeRunnable(Waiter* waiter) {
  if (waiter->runnable) return;
  waiter->runnable = true;
  if (waiter->registered) --s_waitingRegistered;
  waiter->cv.notify_one();
}

// Under s_mutex: wakes the waiters whose deadline has come.
void WakeDue() {
  for (Waiter* waiter : s_waiters)
    if (!waiter->runnable && waiter->deadline <= s_virtualNow) MakeRunnable(waiter);
}

// Under s_mutex: every registered thread waits on the clock, apart from those that wait for
// exactly this.
bool IdleLocked() { return s_waitingRegistered + s_idleWatching >= s_registered; }

// Under s_mutex: wakes the threads in WaitForIdle once the others are idle.
void WakeIdleWatchers() {
  if (!IdleLocked()) return;
  for (Waiter* waiter : s_waiters)
    if (waiter->idleWatch) MakeRunnable(waiter);
}

// Under s_mutex: once every registered thread waits, time jumps to the earliest deadline.
void AdvanceWhenAllWait() {
  if (!s_virtual || s_waitingRegistered < s_registered) return;
  Millis next = kForever;
  for (const Waiter* waiter : s_waiters)
    if (!waiter->runnable) next = std::min(next, waiter->deadline);
  if (next == kForever) return;
  s_virtualNow = std::max(s_virtualNow, next);
  WakeDue();
}

Millis RealNow() {
  return static_cast<Millis>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - s_realStart)
                                 .count());
}

bool VirtualWait(std::unique_lock<std::mutex>& lock, WaitQueue& queue, Millis deadline,
                 const std::function<bool()>& pred) {
  for (;;) {
    if (pred()) return true;
    std::unique_lock<std::mutex> clockLock(s_mutex);
    if (s_virtualNow >= deadline) return false;
    Waiter waiter;
    waiter.queue = &queue;
    waiter.deadline = deadline;
    waiter.registered = t_registrations > 0;
    s_waiters.push_back(&waiter);
    if (waiter.registered) ++s_waitingRegistered;
    AdvanceWhenAllWait();
    WakeIdleWatchers();
    lock.unlock();
    waiter.cv.wait(clockLock, [&] { return waiter.runnable; });
    s_waiters.erase(std::find(s_waiters.begin(), s_waiters.end(), &waiter));
    clockLock.unlock();
    lock.lock();
  }
}

}  // namespace

Millis Now() {
  if (!s_virtual) return RealNow();
  std::lock_guard<std::mutex> clockLock(s_mutex);
  return s_virtualNow;
}

Millis DeadlineAfter(uint32_t timeoutMs) {
  return timeoutMs == 0xFFFFFFFFu ? kForever : Now() + timeoutMs;
}

int64_t WallSeconds() {
  if (s_virtual) {
    std::lock_guard<std::mutex> clockLock(s_mutex);
    return s_wallStart + static_cast<int64_t>(s_virtualNow / 1000);
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

bool WaitUntil(std::unique_lock<std::mutex>& lock, WaitQueue& queue, Millis deadline,
               const std::function<bool()>& pred) {
  MayWaitOrCallOut("no wait while the window manager's lock is held");
  if (s_virtual) return VirtualWait(lock, queue, deadline, pred);
  if (deadline == kForever) {
    queue.m_cv.wait(lock, pred);
    return true;
  }
  const auto until = s_realStart + std::chrono::milliseconds(deadline);
  return queue.m_cv.wait_until(lock, until, pred);
}

void Notify(WaitQueue& queue) {
  if (!s_virtual) {
    queue.m_cv.notify_all();
    return;
  }
  std::lock_guard<std::mutex> clockLock(s_mutex);
  for (Waiter* waiter : s_waiters)
    if (waiter->queue == &queue) MakeRunnable(waiter);
}

void SleepMs(Millis ms) {
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  std::mutex mutex;
  WaitQueue queue;
  std::unique_lock<std::mutex> lock(mutex);
  const Millis start = Now();
  WaitUntil(lock, queue, ms == kForever ? kForever : start + ms, [] { return false; });
}

bool WaitForIdle(std::unique_lock<std::mutex>& lock, WaitQueue& queue,
                 const std::function<bool()>& stop) {
  MayWaitOrCallOut("no wait while the window manager's lock is held");
  if (!s_virtual) return !stop();
  for (;;) {
    if (stop()) return false;
    std::unique_lock<std::mutex> clockLock(s_mutex);
    // Counted as busy meanwhile, so that time cannot move on: the others stay as they are.
    const bool self = t_registrations > 0;
    if (self) ++s_idleWatching;
    bool idle = IdleLocked();
    if (!idle) {
      Waiter waiter;
      waiter.queue = &queue;
      waiter.deadline = kForever;
      waiter.idleWatch = true;
      s_waiters.push_back(&waiter);
      lock.unlock();
      waiter.cv.wait(clockLock, [&] { return waiter.runnable; });
      s_waiters.erase(std::find(s_waiters.begin(), s_waiters.end(), &waiter));
      idle = IdleLocked();
      clockLock.unlock();
      lock.lock();
      clockLock.lock();
    }
    if (self) --s_idleWatching;
    clockLock.unlock();
    if (idle) return !stop();
  }
}

void UseVirtualClock(int64_t wallStart) {
  {
    std::lock_guard<std::mutex> clockLock(s_mutex);
    s_virtual = true;
    s_virtualNow = 0;
    s_wallStart = wallStart;
  }
  if (t_registrations == 0) RegisterCurrentThread();
}

void UseRealClock() {
  std::lock_guard<std::mutex> clockLock(s_mutex);
  s_virtual = false;
}

bool IsVirtualClock() { return s_virtual; }

void AdvanceVirtualClock(Millis ms) {
  std::lock_guard<std::mutex> clockLock(s_mutex);
  s_virtualNow += ms;
  WakeDue();
}

void RegisterCurrentThread() {
  if (t_registrations++ > 0) return;
  std::lock_guard<std::mutex> clockLock(s_mutex);
  ++s_registered;
}

void UnregisterCurrentThread() {
  if (t_registrations == 0 || --t_registrations > 0) return;
  std::lock_guard<std::mutex> clockLock(s_mutex);
  --s_registered;
  AdvanceWhenAllWait();
  WakeIdleWatchers();
}

void RegisterThreadInAdvance() {
  std::lock_guard<std::mutex> clockLock(s_mutex);
  ++s_registered;
}

void AdoptRegistration() { ++t_registrations; }

void CancelRegistrationInAdvance() {
  std::lock_guard<std::mutex> clockLock(s_mutex);
  --s_registered;
  AdvanceWhenAllWait();
  WakeIdleWatchers();
}

}  // namespace platform

// The C runtime's time() reads this clock too, so that virtual time also moves the calendar
// seconds the program seeds from. Defined here, beside what every user of the clock links,
// so that it always takes the place of the C library's.
extern "C" time_t time(time_t* result) noexcept {
  const time_t now = static_cast<time_t>(platform::WallSeconds());
  if (result) *result = now;
  return now;
}
