#pragma once
// The framework's windows: CWnd over a window handle, the frame and view window hosts,
// device contexts, and the framework's global window services.
#include "afx.h"
#include "winuser.h"

class CWnd;
class CFrameWnd;
class CView;
struct CCreateContext;

// The child id of a frame's view, which the frame's layout sizes to its client area.
#define AFX_IDW_PANE_FIRST 0xE900

// A device context handle with the framework's face.
class CDC {
 public:
  CDC() = default;
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = NULL;

  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }
  BOOL Attach(HDC dc);
  HDC Detach();
};

// Begins the paint of a window when made and ends it, validating the update region, when
// destroyed.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd;
};

// A window object over a window handle. Windows made through Create/CreateEx are the
// object's own ("permanent"): their messages come to WindowProc. FromHandle gives the
// permanent object of a handle, or a temporary one for a window made elsewhere, which the
// framework keeps per thread while the window lives.
class CWnd {
 public:
  CWnd();
  // Destroys a window that is still attached.
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd;

  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd);
  BOOL Attach(HWND hWndNew);
  HWND Detach();

  // className NULL: the framework's own window class.
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                      const RECT& rect, CWnd* pParentWnd, UINT nID,
                      CCreateContext* pContext = NULL);
  BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                LPVOID lpParam = NULL);
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual BOOL DestroyWindow();

  CWnd* GetParent() const;
  // The nearest frame window among the ancestors (NULL when there is none).
  CFrameWnd* GetParentFrame() const;
  CWnd* GetWindow(UINT nCmd) const;
  CWnd* GetTopWindow() const;
  CWnd* GetDlgItem(int nID) const;
  int GetDlgCtrlID() const;

  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void ValidateRect(LPCRECT lpRect);
  void UpdateWindow();

  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  void GetClientRect(LPRECT lpRect) const;
  void GetWindowRect(LPRECT lpRect) const;
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);

  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL IsWindowEnabled() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL SetForegroundWindow();
  static CWnd* GetForegroundWindow();
  CWnd* SetFocus();
  static CWnd* GetFocus();

  // The whole title.
  void GetWindowText(CString& rString) const;
  int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
  int GetWindowTextLength() const;
  void SetWindowText(LPCTSTR lpszString);

  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
  BOOL KillTimer(UINT_PTR nIDEvent);

  int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK);

  // Every message of a permanent window comes here: OnWndMsg first, then DefWindowProc for
  // what it leaves.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The class's own handling of a message; FALSE leaves it to DefWindowProc.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Called after the window's last message (WM_NCDESTROY), once the object is detached.
  virtual void PostNcDestroy();
};

// A top-level window whose view (the child AFX_IDW_PANE_FIRST) fills its client area.
// Frames are made with new: the object deletes itself when its window is destroyed. The
// main window of the application ends the message loop when it is destroyed.
class CFrameWnd : public CWnd {
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  static const CRect rectDefault;

  // The frame's own form sits beside the window's, as in the framework.
  using CWnd::Create;
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CWnd* pParentWnd = NULL, LPCTSTR lpszMenuName = NULL,
              DWORD dwExStyle = 0, CCreateContext* pContext = NULL);
  // Sizes the view to the client area.
  virtual void RecalcLayout(BOOL bNotify = TRUE);

  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  void PostNcDestroy() override;
};

// A child window that draws its contents in OnDraw. Views are made with new: the object
// deletes itself when its window is destroyed.
class CView : public CWnd {
 public:
  CView();
  ~CView() override;

  virtual void OnDraw(CDC* pDC) = 0;

  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  void OnPaint();
  void PostNcDestroy() override;
};

// The application's main window: the same in every thread (NULL while there is none).
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// A modal message box owned by the main window, with the main window's title as caption.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The window procedure of the framework's windows.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
