#pragma once
// Kernel objects: processes, threads and events share one handle table, so that
// WaitForSingleObject and CloseHandle take any of them.
#include <memory>
#include <mutex>

#include "core/Clock.h"
#include "wintypes.h"

namespace platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Waits on the clock until the object is signalled or the deadline has come; true when it
  // was signalled. The wait that sees an auto-reset event signalled resets it.
  virtual bool Wait(Millis deadline) = 0;
};

// An object that becomes signalled once, when its thread or process ends, with an exit code.
class EndingObject : public KernelObject {
 public:
  bool Wait(Millis deadline) override;
  void Finish(DWORD exitCode);
  // STILL_ACTIVE until Finish.
  DWORD ExitCode() const;

 private:
  mutable std::mutex m_mutex;
  WaitQueue m_queue;
  bool m_finished = false;
  DWORD m_exitCode = 0;
};

class ThreadObject final : public EndingObject {};
class ProcessObject final : public EndingObject {};

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object);
// NULL for a handle that is not (or no longer) in the table.
std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle);
template <class Kind>
std::shared_ptr<Kind> FindKernelObjectOf(HANDLE handle) {
  return std::dynamic_pointer_cast<Kind>(FindKernelObject(handle));
}
// Open handles of every kind (leak checks).
int OpenKernelHandles();

}  // namespace platform
