#include "device/Device.h"

#include <mutex>

namespace platform {

int BytesPerPixel(PixelFormat format) { return format == PixelFormat::RGB565 ? 2 : 4; }

void Device::WaitEvents(Millis deadline) {
  std::unique_lock<std::mutex> lock(m_wakeMutex);
  WaitUntil(lock, m_wakeQueue, deadline, [this] { return m_woken; });
  m_woken = false;
}

void Device::Wake() {
  std::lock_guard<std::mutex> lock(m_wakeMutex);
  m_woken = true;
  Notify(m_wakeQueue);
}

}  // namespace platform
