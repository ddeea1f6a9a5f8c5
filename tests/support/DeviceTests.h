#pragma once
// What the device tests share: settings of a small screen, a sink that records the device's
// input, and the window thread's pump, run the way the message wait runs it.
#include <functional>
#include <mutex>
#include <vector>

#include "device/Device.h"

namespace testing_support {

inline platform::DeviceSettings Settings(int width, int height, int bitsPerPixel) {
  platform::DeviceSettings settings;
  settings.width = width;
  settings.height = height;
  settings.bitsPerPixel = bitsPerPixel;
  return settings;
}

class RecordingSink : public platform::InputSink {
 public:
  void OnInput(const platform::InputEvent& event) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(event);
  }
  std::vector<platform::InputEvent> Events() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<platform::InputEvent> m_events;
};

// Pumps the device's events on this (the window) thread until done() holds or ten seconds have
// gone, which only a broken device takes.
inline bool PumpUntil(platform::Device& device, const std::function<bool()>& done) {
  const platform::Millis limit = platform::Now() + 10000;
  while (!done() && platform::Now() < limit) device.WaitEvents(platform::Now() + 50);
  return done();
}

// Takes what the window system had for a new window, so that a wait sees only what the test
// makes.
inline void Settle(platform::Device& device) {
  for (int i = 0; i < 20; ++i) {
    const platform::Millis deadline = platform::Now() + 30;
    device.WaitEvents(deadline);
    if (platform::Now() >= deadline) return;
  }
}

}  // namespace testing_support
