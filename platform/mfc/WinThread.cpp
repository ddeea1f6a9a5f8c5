#include <atomic>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "afxthread.h"
#include "core/Clock.h"
#include "core/KernelObjects.h"
#include "core/ThreadIds.h"
#include "mfc/LiveThreads.h"

namespace {

// Threads started through AfxBeginThread that have not ended yet.
std::atomic<int> s_liveThreads{0};

}  // namespace

int platform::LiveThreadCount() { return s_liveThreads; }

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::~CWinThread() {
  if (m_hThread) CloseHandle(m_hThread);
}

BOOL CWinThread::SetThreadPriority(int priority) {
  if (priority < THREAD_PRIORITY_TIME_CRITICAL || priority > THREAD_PRIORITY_IDLE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  m_nPriority = priority;
  return TRUE;
}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::Run() {
  while (PumpMessage()) {
  }
  return ExitInstance();
}

BOOL CWinThread::PumpMessage() {
  if (GetMessageW(&m_msgCur, NULL, 0, 0) <= 0) return FALSE;
  TranslateMessage(&m_msgCur);
  DispatchMessageW(&m_msgCur);
  return TRUE;
}

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

CWinThread* AfxBeginThread(AFX_THREADPROC procedure, LPVOID parameter, int priority, UINT,
                           DWORD creationFlags, LPSECURITY_ATTRIBUTES) {
  if (!procedure || creationFlags != 0) return nullptr;
  std::unique_ptr<CWinThread> thread(new (std::nothrow) CWinThread);
  if (!thread || !thread->SetThreadPriority(priority)) return nullptr;
  auto object = std::make_shared<platform::ThreadObject>();
  thread->m_hThread = platform::AddKernelObject(object);
  thread->m_nThreadID = platform::NewThreadId();

  // Counted on the clock before it runs, so that time cannot move on before its first step.
  platform::RegisterThreadInAdvance();
  ++s_liveThreads;
  try {
    std::thread([procedure, parameter, object, owner = thread.get(), id = thread->m_nThreadID] {
      platform::AdoptRegistration();
      platform::AdoptThreadId(id);
      const UINT exitCode = procedure(parameter);
      // Read before the end is signalled: an owner that keeps the object may delete it then.
      const bool autoDelete = owner->m_bAutoDelete;
      object->Finish(exitCode);
      if (autoDelete) delete owner;
      // Before the clock lets time move on without it, so that a wait for its end sees it gone.
      --s_liveThreads;
      platform::UnregisterCurrentThread();
    }).detach();
  } catch (const std::system_error&) {
    --s_liveThreads;
    platform::CancelRegistrationInAdvance();
    return nullptr;
  }
  return thread.release();
}
