#pragma once
// CKwDeWindows: the kiosk controller. While it exists it holds the device for the program:
// the main window over the whole screen with the taskbar and the input-panel button hidden,
// every key captured by the keyboard hook and forwarded to the view, the hold-key timer that
// counts how long Enter stays down, and the watcher thread that takes the foreground back.
#include <afxwin.h>

#include <atomic>

#include "KwMessages.h"
#include "KwPigs.h"
#include "KwThreadManager.h"

class CKwDeWindows {
 public:
  explicit CKwDeWindows(CWnd* pParent);
  CKwDeWindows(int nKey, int nQuitSeconds, CWnd* pParent);
  ~CKwDeWindows();
  CKwDeWindows(const CKwDeWindows&) = delete;
  CKwDeWindows& operator=(const CKwDeWindows&) = delete;

  void Init(int nKey, int nQuitSeconds, CWnd* pParent);

  // 1: the program in front, full screen; 0: its frame hidden; anything else: nothing.
  void Activate(int nState);
  void HideTaskBar(bool bHide);
  void MoveFullScreen(int nUnused);
  void MoveHalfScreen();

  // The screen size read by Init; without a controller, the screen size now.
  static int GetScreenWidth();
  static int GetScreenHeight();
  static CString GetDefaultFontFace();
  // The executable's folder, ending in a backslash.
  static CString GetAppFolder();

  void DrawDebugLines(HDC hDC);
  // Lines 0 to 9; another line number is ignored.
  void SetDebugLine(CString strText, int nLine);
  void CaptureHotKey();

  static UINT TimingThread(LPVOID pParam);
  static LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);
  static void CALLBACK HoldTimerProc(HWND hWnd, UINT uMsg, UINT idEvent, DWORD dwTime);

  CWnd* m_pParent;
  CKwThreadManager m_ThreadManager;
  int m_nWatchedKey;
  int m_nQuitSeconds;
  int m_nHalfQuitSeconds;
  int m_nScreenWidth;
  int m_nScreenHeight;
  CKwPigs m_Pigs;
  CString m_strDebugLines[10];
  UINT m_nTimerId;
  // Shared by the keyboard hook and the hold-key timer.
  std::atomic<int> m_nSecondsHeld;
  std::atomic<bool> m_bKeyHeld;

  // The controller while it exists (NULL before and after).
  static CKwDeWindows* s_pInstance;
  static CString s_strDefaultFontFace;
};
