#include "afxwin.h"
#include "mfc/RuntimeObjects.h"

namespace {

// The first field of a template's string (fields are separated by \n).
CString FirstField(const CString& text) {
  const int end = text.Find(u'\n');
  return end < 0 ? text : text.Left(end);
}

}  // namespace

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                       const RECT& rect, CWnd* pParentWnd, LPCTSTR, DWORD dwExStyle,
                       CCreateContext* pContext) {
  const bool defaultPlace = EqualRect(&rect, &rectDefault) != FALSE;
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle,
                  defaultPlace ? CW_USEDEFAULT : rect.left, defaultPlace ? CW_USEDEFAULT : rect.top,
                  defaultPlace ? CW_USEDEFAULT : rect.right - rect.left,
                  defaultPlace ? CW_USEDEFAULT : rect.bottom - rect.top,
                  pParentWnd ? pParentWnd->m_hWnd : NULL, NULL, pContext);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
  CString strTitle;
  strTitle.LoadString(nIDResource);
  m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
  m_hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
  return Create(NULL, FirstField(strTitle), dwDefaultStyle, rectDefault, pParentWnd,
                MAKEINTRESOURCE(nIDResource), 0, pContext);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!OnCreateClient(lpCreateStruct,
                      static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams))) {
    TRACE(_T("The frame's view could not be made\n"));
    return -1;
  }
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  if (!pContext || !pContext->m_pNewViewClass) return TRUE;
  return CreateView(pContext) != NULL;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  CWnd* pView =
      static_cast<CWnd*>(platform::CreateObjectOf(pContext->m_pNewViewClass, RUNTIME_CLASS(CWnd)));
  if (!pView) return NULL;
  // A view that cannot be made has deleted itself (PostNcDestroy).
  if (!pView->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext))
    return NULL;
  return pView;
}

void CFrameWnd::RecalcLayout(BOOL) {
  CWnd* pView = GetDlgItem(AFX_IDW_PANE_FIRST);
  if (!pView) return;
  CRect rect;
  GetClientRect(&rect);
  pView->MoveWindow(&rect, TRUE);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL) { m_pViewActive = pViewNew; }

CDocument* CFrameWnd::GetActiveDocument() {
  return m_pViewActive ? m_pViewActive->GetDocument() : NULL;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible) {
  if (!m_pViewActive) {
    CWnd* pWnd = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CView)))
      SetActiveView(static_cast<CView*>(pWnd), FALSE);
  }
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
  if (bMakeVisible) ActivateFrame();
}

void CFrameWnd::ActivateFrame(int nCmdShow) { ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow); }

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* pApp = AfxGetApp();
  return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnClose() {
  CWinApp* pApp = AfxGetApp();
  if (pApp && AfxGetMainWnd() == this) {
    // Closing the documents destroys their frames, this one among them.
    pApp->CloseAllDocuments(FALSE);
    if (AfxGetMainWnd() != this) return;
  }
  DestroyWindow();
}

void CFrameWnd::PostNcDestroy() { delete this; }
