#include "KwThreadManager.h"

// Associations ten at a time, in the default hash table of 17 buckets.
CMap<DWORD, DWORD, CString, LPCTSTR> g_threadMap(10);

CKwThreadManager::CKwThreadManager() : m_nRunning(0), m_bStop(false) { g_threadMap.RemoveAll(); }

// The members release the handle list and the event; the workers are stopped by the owner first.
CKwThreadManager::~CKwThreadManager() = default;

void CKwThreadManager::StartThread(AFX_THREADPROC proc, LPVOID param, int priority) {
  // Counted before it starts, so that a worker that ends at once never takes the count below
  // zero; taken back when the thread did not start, or StopMyThreads would wait for ever.
  m_nRunning += 1;
  if (AfxBeginThread(proc, param, priority, 0, 0, NULL) == NULL) m_nRunning -= 1;
}

void CKwThreadManager::StopMyThreads() {
  TRACE(_T("========> StopMyThreads (%d threads)...\n"), m_nRunning.load());
  for (INT_PTR i = 0; i < m_aEventHandles.GetSize(); i++) ::SetEvent(m_aEventHandles[i]);
  m_bStop = true;
  while (m_nRunning > 0) Sleep(20);
  Sleep(50);
}

bool CKwThreadManager::KeepRunning(bool forceStop) {
  if (m_bStop || forceStop) {
    m_nRunning -= 1;
    TRACE(_T("========> Stop...\n"));
    return false;
  }
  return true;
}
