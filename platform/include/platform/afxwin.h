#pragma once
// The framework's windows: CWnd over a window handle with its message map, the frame and view
// windows of the document/view architecture, device contexts, and the framework's global
// window services. The document, application and dialog classes follow in the headers
// included at the end, so that <afxwin.h> gives the whole framework.
#include "afx.h"
#include "winuser.h"

class CWnd;
class CFrameWnd;
class CView;
class CDocument;
struct CCreateContext;

// The child id of a frame's view, which the frame's layout sizes to its client area.
#define AFX_IDW_PANE_FIRST 0xE900
// Sent by a frame's initial update to each of its descendants: a view's OnInitialUpdate.
#define WM_INITIALUPDATE 0x0364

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
// object's own ("permanent"): their messages come to WindowProc, which looks them up in the
// object's message map. FromHandle gives the permanent object of a handle, or a temporary one
// for a window made elsewhere, which the framework keeps per thread while the window lives.
class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)

 public:
  CWnd();
  // Destroys a window that is still attached.
  ~CWnd() override;

  HWND m_hWnd;

  operator HWND() const { return m_hWnd; }
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd);
  BOOL Attach(HWND hWndNew);
  HWND Detach();

  // className NULL: the framework's own window class. An object whose window cannot be made
  // gets PostNcDestroy all the same, so that an object that deletes itself there is gone.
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
  // Sends the message to every child (and, with bDeep, to their children), in Z order.
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                BOOL bDeep = TRUE);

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

  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
  BOOL KillTimer(UINT_PTR nIDEvent);


  // Every message of a permanent window comes here: OnWndMsg first, then DefWindowProc for
  // what it leaves.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The class's handling of a message: WM_COMMAND goes to OnCommand, every other message to
  // the first handler of the message map chain. FALSE leaves it to DefWindowProc.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // The window exists (when attached) as a window of the window manager.
  void AssertValid() const override;

 protected:
  // A command (from a menu, an accelerator or a control): routed through OnCmdMsg, with the
  // command's id and notification code. FALSE when nothing handled it.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // Called after the window's last message (WM_NCDESTROY), once the object is detached.
  virtual void PostNcDestroy();

  // The handlers of the window's messages, for derived classes' maps: each does what
  // DefWindowProc does with the message being handled.
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnClose();
  // The window's end: the application's main window ends the message loop (WM_QUIT 0);
  // then the object is detached and PostNcDestroy runs.
  afx_msg void OnNcDestroy();
  // DefWindowProc for the message being handled.
  LRESULT Default();

  DECLARE_MESSAGE_MAP()
};

// A top-level window whose view (the child AFX_IDW_PANE_FIRST) fills its client area.
// Frames are made with new: the object deletes itself when its window is destroyed. The
// main window of the application ends the message loop when it is destroyed.
class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  CFrameWnd();
  ~CFrameWnd() override;

  static const CRect rectDefault;

  // The frame's own form sits beside the window's, as in the framework. The frame has no
  // menu: the menu name is not read.
  using CWnd::Create;
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CWnd* pParentWnd = NULL, LPCTSTR lpszMenuName = NULL,
              DWORD dwExStyle = 0, CCreateContext* pContext = NULL);
  // Makes the frame from its resources: the title is the first field of string nIDResource,
  // the accelerator table is table nIDResource (none: NULL), the icon is icon nIDResource
  // (none: NULL). With pContext the frame's WM_CREATE makes the context's view.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW,
                         CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL);
  // Sizes the view to the client area.
  virtual void RecalcLayout(BOOL bNotify = TRUE);

  // The view that takes the frame's commands first (NULL: none).
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  // The active view's document (NULL: none).
  virtual CDocument* GetActiveDocument();
  // Makes the view of the context (the child nID) and returns it; NULL when it cannot be made
  // (the object is then gone).
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
  // The first update once the document and its views exist: the first view becomes the
  // active one, every descendant gets WM_INITIALUPDATE once, and with bMakeVisible the frame
  // is shown.
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  // Shows the frame (nCmdShow -1: SW_SHOW) and brings it to the front.
  virtual void ActivateFrame(int nCmdShow = -1);

  // Commands go to the active view (and its document), then to the frame, then to the
  // application.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  HACCEL m_hAccelTable = NULL;
  // The frame's icon: the device shows it for the application's main window.
  HICON m_hIcon = NULL;

 protected:
  // Makes the context's view; FALSE when it cannot be made.
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  // The main window's close closes every document, and with them their frames; another frame
  // is destroyed.
  afx_msg void OnClose();
  void PostNcDestroy() override;

  DECLARE_MESSAGE_MAP()

 private:
  CView* m_pViewActive = nullptr;
};

// A child window that shows its document and draws its contents in OnDraw. Views are made
// with new (usually from their class's record, by a frame): the object deletes itself when
// its window is destroyed, and leaves its document then.
class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  CDocument* GetDocument() const { return m_pDocument; }
  // Once, by the frame's initial update: the first update of the view (OnUpdate).
  virtual void OnInitialUpdate();
  virtual void OnDraw(CDC* pDC) = 0;

  // Commands go to the view, then to its document.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  CView();
  ~CView() override;

  // The document changed: the whole view is invalidated (and erased).
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  // Joins the document the creation context names.
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // The view stops being its frame's active view.
  afx_msg void OnDestroy();
  // OnDraw through a paint device context.
  afx_msg void OnPaint();
  void PostNcDestroy() override;

  CDocument* m_pDocument = nullptr;

  friend class CDocument;
  DECLARE_MESSAGE_MAP()
};

// The application's main window: the same in every thread (NULL while there is none).
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// A modal message box owned by the main window, with the main window's title as caption.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The window procedure of the framework's windows.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

#include "afxapp.h"
#include "afxdlg.h"
#include "afxdoc.h"
