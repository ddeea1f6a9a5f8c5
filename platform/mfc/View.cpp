#include "afxwin.h"

CView::CView() = default;

CView::~CView() = default;

BOOL CView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_PAINT) return CWnd::OnWndMsg(message, wParam, lParam, pResult);
  OnPaint();
  *pResult = 0;
  return TRUE;
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}

void CView::PostNcDestroy() { delete this; }
