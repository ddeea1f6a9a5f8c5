#include "afxwin.h"

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

// The frame has no menu: the menu name is not read.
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

void CFrameWnd::RecalcLayout(BOOL) {
  CWnd* pView = GetDlgItem(AFX_IDW_PANE_FIRST);
  if (!pView) return;
  CRect rect;
  GetClientRect(&rect);
  pView->MoveWindow(&rect, TRUE);
}

BOOL CFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_SIZE) return CWnd::OnWndMsg(message, wParam, lParam, pResult);
  RecalcLayout();
  *pResult = 0;
  return TRUE;
}

void CFrameWnd::PostNcDestroy() { delete this; }
