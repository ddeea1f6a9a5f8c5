#pragma once
// Threads of the framework: CWinThread (the base of the application object, and the record
// of each worker thread that AfxBeginThread starts).
#include "afxmsgmap.h"
#include "winbase.h"
#include "wintypes.h"
#include "winuser.h"

class CWnd;

typedef UINT (*AFX_THREADPROC)(LPVOID);

namespace platform {

// The application's main window: one for the whole process, so that AfxGetMainWnd gives it
// on every thread. CWinThread::m_pMainWnd reads and writes it.
class MainWindowSlot {
 public:
  MainWindowSlot() = default;
  MainWindowSlot(const MainWindowSlot&) = delete;
  MainWindowSlot& operator=(const MainWindowSlot&) = delete;
  MainWindowSlot& operator=(CWnd* pWnd);
  operator CWnd*() const;
  CWnd* operator->() const;
};

}  // namespace platform

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

 public:
  CWinThread() = default;
  // Closes the thread handle.
  ~CWinThread() override;

  operator HANDLE() const { return m_hThread; }
  // The priority the thread was started with, on the handheld's scale (0 most urgent, 3
  // normal, 7 idle). The host schedules every thread alike; the level is kept, not applied.
  int GetThreadPriority() const { return m_nPriority; }
  BOOL SetThreadPriority(int priority);

  // A thread with a message loop (the application): InitInstance prepares it (FALSE: the
  // thread does not run its loop); Run pumps messages until WM_QUIT and returns
  // ExitInstance's result; ExitInstance gives the exit code, WM_QUIT's.
  virtual BOOL InitInstance();
  virtual int Run();
  // Takes and dispatches one message; FALSE on WM_QUIT.
  virtual BOOL PumpMessage();
  virtual int ExitInstance();

  // A kernel handle: WaitForSingleObject and GetExitCodeThread take it while the object
  // lives.
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  // TRUE: the framework deletes the object when the thread's procedure returns. An owner
  // that clears it (before the procedure can return) deletes the object itself.
  BOOL m_bAutoDelete = TRUE;
  platform::MainWindowSlot m_pMainWnd;
  // The message the loop is handling (the last one: WM_QUIT once the loop has ended).
  MSG m_msgCur{};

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
