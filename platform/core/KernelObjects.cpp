#include "core/KernelObjects.h"

#include "core/HandleTable.h"
#include "winbase.h"

namespace platform {

static HandleTable<KernelObject>& Table() {
  static HandleTable<KernelObject> s_table(0x4B);
  return s_table;
}

bool EndingObject::Wait(Millis deadline) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return WaitUntil(lock, m_queue, deadline, [this] { return m_finished; });
}

void EndingObject::Finish(DWORD exitCode) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_finished = true;
  m_exitCode = exitCode;
  Notify(m_queue);
}

DWORD EndingObject::ExitCode() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_finished ? m_exitCode : STILL_ACTIVE;
}

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object) {
  return Table().Add<HANDLE>(std::move(object));
}

std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle) { return Table().Get(handle); }

int OpenKernelHandles() { return static_cast<int>(Table().Count()); }

}  // namespace platform

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  const std::shared_ptr<platform::KernelObject> object = platform::FindKernelObject(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return object->Wait(platform::DeadlineAfter(milliseconds)) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE handle) {
  // The object itself lives on while a thread or a process still needs it.
  if (!platform::Table().Remove(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
