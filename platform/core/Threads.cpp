#include <atomic>

#include "core/KernelObjects.h"
#include "core/ThreadIds.h"
#include "winbase.h"

namespace platform {
namespace {
std::atomic<DWORD> s_nextThreadId{1};
thread_local DWORD t_threadId = 0;
}  // namespace

DWORD NewThreadId() { return s_nextThreadId++; }

void AdoptThreadId(DWORD id) { t_threadId = id; }

}  // namespace platform

// A thread that was not started through the layer gets its id when it first asks.
DWORD GetCurrentThreadId() {
  if (platform::t_threadId == 0) platform::t_threadId = platform::NewThreadId();
  return platform::t_threadId;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  const auto object = platform::FindKernelObjectOf<platform::ThreadObject>(thread);
  if (!object || !exitCode) {
    SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = object->ExitCode();
  return TRUE;
}
