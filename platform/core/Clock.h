#pragma once
// The one clock of the layer. GetTickCount, Sleep, message waits, timers and sound
// lengths all read it and wait on it.
//
// Real clock: the machine's monotonic clock; waits are condition-variable waits.
// Virtual clock (tests): time stands still while any registered thread runs, and jumps to
// the earliest deadline once every registered thread is waiting on the clock, so timed
// behaviour runs at once and the same way every time.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace platform {

using Millis = uint64_t;
constexpr Millis kForever = UINT64_MAX;

// A place where threads wait for a condition guarded by a mutex of the caller's.
class WaitQueue {
 public:
  std::condition_variable m_cv;  // used by the real clock
};

// Milliseconds since the clock started.
Millis Now();
// Now() + timeout, or kForever for INFINITE (0xFFFFFFFF).
Millis DeadlineAfter(uint32_t timeoutMs);
// Seconds since 1970-01-01 00:00 UTC on this clock.
int64_t WallSeconds();

// Waits, holding lock on the mutex that guards pred's state, until pred() holds or the
// deadline has come. Returns pred(). The lock is held again when it returns.
bool WaitUntil(std::unique_lock<std::mutex>& lock, WaitQueue& queue, Millis deadline,
               const std::function<bool()>& pred);
// Wakes the threads waiting on queue. The caller holds the mutex that guards their
// predicate, so that no wake-up is lost.
void Notify(WaitQueue& queue);
void SleepMs(Millis ms);

// Waits, holding lock on the mutex that guards stop's state, without letting virtual time move
// on, until every other registered thread waits on the clock with nothing due (the program is
// idle), or until stop() holds (woken through Notify(queue)). Returns true when idle and not
// stopped. A script that drives the program waits so before each step, so that a step sees the
// whole effect of the one before. The real clock cannot tell: there it returns !stop() at once.
bool WaitForIdle(std::unique_lock<std::mutex>& lock, WaitQueue& queue,
                 const std::function<bool()>& stop);

// Switches to the virtual clock (time 0, the wall clock at wallStart) and registers the
// calling thread. Only while no other thread waits on the clock.
void UseVirtualClock(int64_t wallStart = 1767225600);
void UseRealClock();
bool IsVirtualClock();
// Moves virtual time on by ms at once (tests); waiters whose deadline has come wake.
void AdvanceVirtualClock(Millis ms);

// Threads that take part in the virtual clock: time moves on only while each of them waits
// on it. Threads started through the layer register themselves; a test registers others.
void RegisterCurrentThread();
void UnregisterCurrentThread();
// A thread about to be started is counted by its starter, so that time cannot move on
// before it runs; the new thread adopts that registration as its first step.
void RegisterThreadInAdvance();
void AdoptRegistration();
// Undoes RegisterThreadInAdvance for a thread that could not be started after all.
void CancelRegistrationInAdvance();

class ScopedThreadRegistration {
 public:
  ScopedThreadRegistration() { RegisterCurrentThread(); }
  ~ScopedThreadRegistration() { UnregisterCurrentThread(); }
  ScopedThreadRegistration(const ScopedThreadRegistration&) = delete;
  ScopedThreadRegistration& operator=(const ScopedThreadRegistration&) = delete;
};

}  // namespace platform
