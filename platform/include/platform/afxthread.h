#pragma once
// Worker threads of the framework: AfxBeginThread and CWinThread.
#include "wintypes.h"
#include "winbase.h"

typedef UINT (*AFX_THREADPROC)(LPVOID);

class CWinThread {
 public:
  CWinThread() = default;
  // Closes the thread handle.
  virtual ~CWinThread();
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;

  operator HANDLE() const { return m_hThread; }
  // The priority the thread was started with, on the handheld's scale (0 most urgent, 3
  // normal, 7 idle). The host schedules every thread alike; the level is kept, not applied.
  int GetThreadPriority() const { return m_nPriority; }
  BOOL SetThreadPriority(int priority);

  // A kernel handle: WaitForSingleObject and GetExitCodeThread take it while the object
  // lives.
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  // TRUE: the framework deletes the object when the thread's procedure returns. An owner
  // that clears it (before the procedure can return) deletes the object itself.
  BOOL m_bAutoDelete = TRUE;

 private:
  int m_nPriority = THREAD_PRIORITY_NORMAL;
};

// Starts a thread at once that runs procedure(parameter); the procedure's result is the
// thread's exit code. The thread takes part in the layer's clock from the moment this
// returns. The stack size is the host's choice; creation flags other than 0 are not offered.
// Returns NULL when the thread cannot be started.
CWinThread* AfxBeginThread(AFX_THREADPROC procedure, LPVOID parameter,
                           int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                           DWORD creationFlags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
