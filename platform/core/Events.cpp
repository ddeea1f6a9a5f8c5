#include <memory>
#include <mutex>

#include "core/KernelObjects.h"
#include "winbase.h"

namespace platform {
namespace {

class EventObject final : public KernelObject {
 public:
  EventObject(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}

  bool Wait(Millis deadline) override {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!WaitUntil(lock, m_queue, deadline, [this] { return m_signalled; })) return false;
    if (!m_manualReset) m_signalled = false;
    return true;
  }

  void Set() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signalled = true;
    Notify(m_queue);
  }

  void Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signalled = false;
  }

 private:
  const bool m_manualReset;
  std::mutex m_mutex;
  WaitQueue m_queue;
  bool m_signalled;
};

std::shared_ptr<EventObject> FindEvent(HANDLE event) {
  std::shared_ptr<EventObject> object = FindKernelObjectOf<EventObject>(event);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace
}  // namespace platform

// Named events (shared between processes on the handheld) are not offered: a name fails.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  if (name) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return NULL;
  }
  return platform::AddKernelObject(
      std::make_shared<platform::EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
  const auto object = platform::FindEvent(event);
  if (!object) return FALSE;
  object->Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  const auto object = platform::FindEvent(event);
  if (!object) return FALSE;
  object->Reset();
  return TRUE;
}
