#pragma once
// A wait for a condition on the real clock, for tests of a real window or a real run: the
// condition is looked at every few milliseconds, and the time given is only the bound after
// which the test fails as hung.
#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

// Looks at done() every few milliseconds until it holds (true), or for 60 seconds (false).
inline bool Eventually(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace testing_support
