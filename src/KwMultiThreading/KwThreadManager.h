#pragma once
// Worker-thread bookkeeping with a cooperative stop: workers ask KeepRunning once per pass,
// and StopMyThreads raises the stop flag and waits until every worker has counted itself out.
#include <afx.h>
#include <afxmt.h>
#include <afxtempl.h>

#include <atomic>

class CKwThreadManager {
 public:
  CKwThreadManager();
  ~CKwThreadManager();

  // Starts proc(param) at once at the given priority and counts the worker; a thread that
  // could not be started is not counted.
  void StartThread(AFX_THREADPROC proc, LPVOID param, int priority);
  // Called once by the owner, from a thread that is none of the workers: returns 50 ms after
  // every counted worker has counted itself out.
  void StopMyThreads();
  // A worker's once-per-pass question: false (and the worker counted out) once a stop was
  // asked for, or at once when forceStop is true.
  bool KeepRunning(bool forceStop);

  // Written by the owner and by the workers alike, hence atomic.
  std::atomic<int> m_nRunning;
  std::atomic<bool> m_bStop;
  CEvent m_StopEvent;
  CArray<HANDLE, HANDLE> m_aEventHandles;
};

extern CMap<DWORD, DWORD, CString, LPCTSTR> g_threadMap;
