/*
 * Runs the program as a full-screen kiosk on a Windows CE device. Init records the screen size and
 * the default font face, installs a low-level keyboard hook, and starts a one-second timer and a
 * watcher thread. The static hook and timer callbacks reach the one controller only through
 * s_pInstance. The hook posts every key to the parent view as WM_HOOKKEY. For the watched key it
 * also sets m_bKeyHeld, which the timer turns into seconds held, leading to WM_HALFQUIT and then
 * WM_CLOSE. Every half second the watcher thread puts the main window back in front at full
 * screen.
 */
#include "KwDeWindows.h"

#include <aygshell.h>

#include <algorithm>
#include <cstdlib>

#include "KwHookInstaller.h"

// Set by Init and cleared by the destructor. The static callbacks find the controller only through
// this pointer.
CKwDeWindows* CKwDeWindows::s_pInstance = NULL;
CString CKwDeWindows::s_strDefaultFontFace;

namespace {

// Width in characters of each drawn debug line.
const int kDebugLineLength = 38;
// Only the first four of the ten stored lines are ever drawn.
const int kFirstDrawnDebugLines = 4;
const UINT kHotKey = 0x5C;

// Signature of the export that CaptureHotKey looks up by name in coredll.dll at run time.
typedef BOOL (*PFN_UNREGISTERFUNC1)(UINT, UINT);

// The main window's handle, NULL while the application has none.
HWND MainWindow() {
  CWnd* pMainWnd = AfxGetMainWnd();
  return pMainWnd ? pMainWnd->m_hWnd : NULL;
}

}  // namespace

// Default controller: watched key 13, with a close after 5 seconds held.
CKwDeWindows::CKwDeWindows(CWnd* pParent) { Init(13, 5, pParent); }

CKwDeWindows::CKwDeWindows(int nKey, int nQuitSeconds, CWnd* pParent) {
  Init(nKey, nQuitSeconds, pParent);
}

// The parent window must already exist, because a device context is opened on it. s_pInstance is
// set before the hook and timer start, since their callbacks read it as soon as they are live.
void CKwDeWindows::Init(int nKey, int nQuitSeconds, CWnd* pParent) {
  m_nWatchedKey = nKey;
  m_nQuitSeconds = nQuitSeconds;
  // WM_HALFQUIT starts after 2 seconds held, whatever nQuitSeconds is.
  m_nHalfQuitSeconds = 2;
  m_pParent = pParent;
  s_pInstance = this;
  m_nSecondsHeld = 0;
  m_bKeyHeld = false;

  m_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  m_nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  TRACE(_T("W,H = %d %d\n"), m_nScreenWidth, m_nScreenHeight);

  CPaintDC dc(m_pParent);
  TCHAR szFace[256] = {0};
  GetTextFace(dc.m_hDC, 256, szFace);
  s_strDefaultFontFace = szFace;

  // On failure the process ends through exit, so the destructor never runs.
  if (!InstallHook(AfxGetInstanceHandle(), KeyboardHookProc)) {
    AfxMessageBox(_T("Couldn't intall hook...Terminating"));
    exit(1);
  }

  // A windowless timer: HoldTimerProc runs once a second from this thread's message loop. The
  // returned id is what the callback checks idEvent against.
  m_nTimerId = static_cast<UINT>(SetTimer(NULL, 0, 1000, HoldTimerProc));

  m_ThreadManager.StartThread(TimingThread, this, 3);
}

// The watcher thread is stopped first because it uses m_pParent. Then the timer and hook are
// removed, because their callbacks read s_pInstance.
CKwDeWindows::~CKwDeWindows() {
  m_ThreadManager.StopMyThreads();
  KillTimer(NULL, m_nTimerId);
  RemoveHook();
  // Nothing may reach the deleted controller through it.
  if (s_pInstance == this) s_pInstance = NULL;
}

void CKwDeWindows::Activate(int nState) {
  CFrameWnd* pFrame = m_pParent->GetParentFrame();
  if (nState == 1) {
    if (pFrame) {
      pFrame->ShowWindow(SW_SHOWNORMAL);
      pFrame->SetForegroundWindow();
    }
    HideTaskBar(true);
    MoveFullScreen(1);
  } else if (nState == 0) {
    if (pFrame) pFrame->ShowWindow(SW_HIDE);
  }
}

// Acts on the main window, not m_pParent. With no main window, SHFullScreen gets NULL.
void CKwDeWindows::HideTaskBar(bool bHide) {
  SHFullScreen(MainWindow(), bHide ? SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON
                                   : SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON);
}

// The argument is ignored. The window takes the screen size as of now, not the size Init stored.
void CKwDeWindows::MoveFullScreen(int) {
  MoveWindow(MainWindow(), 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
             FALSE);
}

void CKwDeWindows::MoveHalfScreen() {
  MoveWindow(MainWindow(), 0, 0, GetSystemMetrics(SM_CXSCREEN) / 2,
             GetSystemMetrics(SM_CYSCREEN) / 2, FALSE);
}

int CKwDeWindows::GetScreenWidth() {
  return s_pInstance ? s_pInstance->m_nScreenWidth : GetSystemMetrics(SM_CXSCREEN);
}

int CKwDeWindows::GetScreenHeight() {
  return s_pInstance ? s_pInstance->m_nScreenHeight : GetSystemMetrics(SM_CYSCREEN);
}

CString CKwDeWindows::GetDefaultFontFace() { return s_strDefaultFontFace; }

// ReverseFind gives -1 when the path has no backslash, so Left(0) returns an empty string.
CString CKwDeWindows::GetAppFolder() {
  TCHAR szPath[1024] = {0};
  GetModuleFileNameW(NULL, szPath, 1024);
  CString strPath(szPath);
  return strPath.Left(strPath.ReverseFind(u'\\') + 1);
}

void CKwDeWindows::DrawDebugLines(HDC hDC) {
  m_Pigs.Attach(hDC);
  m_Pigs.SetColor(0x0000FF);
  m_Pigs.Box(20, 20, 50, 50, 1);
  m_Pigs.SetColor(0xFF0000);
  for (int i = 0; i < kFirstDrawnDebugLines; i++) {
    const CString& strLine = m_strDebugLines[i];
    if (strLine.IsEmpty()) break;
    // The line over 38 spaces; a longer line is cut to 38 characters.
    CString strText(u' ', kDebugLineLength);
    const int nLength = std::min(strLine.GetLength(), kDebugLineLength);
    for (int j = 0; j < nLength; j++) strText.SetAt(j, strLine.GetAt(j));
    m_Pigs.Text(20, 50 + 30 * i, strText);
  }
}

// Invalidating without erasing makes the parent repaint with the new text.
void CKwDeWindows::SetDebugLine(CString strText, int nLine) {
  if (nLine < 0 || nLine >= 10) return;
  m_strDebugLines[nLine] = strText;
  m_pParent->Invalidate(FALSE);
}

// The key is first released through UnregisterFunc1. It is then unregistered from the HHTaskBar
// window and registered on that window again with id 1234.
void CKwDeWindows::CaptureHotKey() {
  HMODULE hCoreDll = LoadLibraryW(_T("coredll.dll"));
  ASSERT(hCoreDll != NULL);
  PFN_UNREGISTERFUNC1 pfnUnregisterFunc1 = reinterpret_cast<PFN_UNREGISTERFUNC1>(
      reinterpret_cast<void (*)()>(GetProcAddressW(hCoreDll, _T("UnregisterFunc1"))));
  ASSERT(pfnUnregisterFunc1 != NULL);
  if (pfnUnregisterFunc1 != NULL) pfnUnregisterFunc1(0, kHotKey);
  if (hCoreDll != NULL) FreeLibrary(hCoreDll);

  HWND hTaskBar = FindWindowW(_T("HHTaskBar"), NULL);
  UnregisterHotKey(hTaskBar, kHotKey);
  RegisterHotKey(hTaskBar, 1234, 0, kHotKey);
  TRACE(_T("Tjoff\n"));
}

UINT CKwDeWindows::TimingThread(LPVOID pParam) {
  CKwDeWindows* pThis = static_cast<CKwDeWindows*>(pParam);
  TRACE(_T("CKwDeWindows::TimingThread starting...\n"));
  // Runs until the thread manager says stop. Each pass sleeps 500 ms, so stopping can take up to
  // half a second.
  while (pThis->m_ThreadManager.KeepRunning(false)) {
    // No window in front counts as another window: the program takes the foreground.
    CString strTitle;
    CWnd* pForeground = CWnd::GetForegroundWindow();
    if (pForeground) pForeground->GetWindowText(strTitle);
    // A foreground window with any other title, or no foreground window at all (empty title),
    // brings the program back to the front.
    if (strTitle.Compare(_T("Tovimar")) != 0) {
      CWnd* pMainWnd = AfxGetMainWnd();
      if (pMainWnd) {
        pMainWnd->ShowWindow(SW_SHOWNORMAL);
        pMainWnd->SetForegroundWindow();
      }
      pThis->HideTaskBar(true);
      pThis->MoveFullScreen(1);
    }

    CRect rcClient;
    pThis->m_pParent->GetClientRect(&rcClient);
    // The client rectangle starts at 0,0, so right and bottom are its width and height, compared
    // with the size Init recorded.
    if (rcClient.right != pThis->m_nScreenWidth || rcClient.bottom != pThis->m_nScreenHeight) {
      pThis->HideTaskBar(true);
      pThis->MoveFullScreen(1);
    }

    Sleep(500);
  }
  TRACE(_T("CKwDeWindows::TimingThread exiting...\n"));
  return 1;
}

// Runs for key events from every thread. The low bit of wParam is set for WM_KEYUP and WM_SYSKEYUP
// and clear for the down messages.
LRESULT CALLBACK CKwDeWindows::KeyboardHookProc(int, WPARAM wParam, LPARAM lParam) {
  CKwDeWindows* pThis = s_pInstance;
  const int nKey = static_cast<int>(reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam)->vkCode);
  const bool bUp = (wParam & 1) != 0;
  const bool bDown = !bUp;

  // A watched key-down is posted here and returns, so it is not posted a second time below.
  if (nKey == pThis->m_nWatchedKey && bDown) {
    pThis->m_bKeyHeld = true;
    pThis->m_pParent->PostMessage(WM_HOOKKEY, nKey, 1);
    return 1;
  }
  // Releasing the watched key resets the count. The up event still falls through and is posted.
  if (nKey == pThis->m_nWatchedKey && bUp) {
    pThis->m_nSecondsHeld = 0;
    pThis->m_bKeyHeld = false;
  }
  // After either of these two keys is released, the hook waits half a second and then brings the
  // program back in front.
  if ((nKey == 0xEA || nKey == 0xED) && bUp) {
    Sleep(500);
    pThis->Activate(1);
  }
  pThis->m_pParent->PostMessage(WM_HOOKKEY, nKey, bDown ? 1 : 0);
  // Returns 1 for every event and never passes it on to another hook.
  return 1;
}

void CALLBACK CKwDeWindows::HoldTimerProc(HWND, UINT, UINT idEvent, DWORD) {
  CKwDeWindows* pThis = s_pInstance;
  if (idEvent != pThis->m_nTimerId) {
    TRACE(_T("Urk!\n"));
    ASSERT(idEvent == pThis->m_nTimerId);
    return;
  }
  // Counts only while the key is held. With the defaults, WM_HALFQUIT is posted on every tick from
  // the second held second on, and on the fifth WM_CLOSE goes to the main window.
  if (pThis->m_bKeyHeld) pThis->m_nSecondsHeld += 1;
  if (pThis->m_nSecondsHeld >= pThis->m_nHalfQuitSeconds)
    pThis->m_pParent->PostMessage(WM_HALFQUIT, 0, 0);
  CWnd* pMainWnd = AfxGetMainWnd();
  if (pThis->m_nSecondsHeld >= pThis->m_nQuitSeconds && pMainWnd)
    pMainWnd->PostMessage(WM_CLOSE, 0, 0);
}
