#include "KwDirectDrawGraphics.h"

bool CKwScreenSurface::s_bFirstOverlayUpdate = true;

CKwScreenSurface::CKwScreenSurface(int kind, CSize size, CWnd* wnd, bool* ok)
    : CKwSurface(kind, size, ok, wnd) {}

CKwScreenSurface::CKwScreenSurface(int kind, CWnd* wnd, bool* ok)
    : CKwSurface(kind, CSize(0, 0), ok, wnd) {}

CKwScreenSurface::~CKwScreenSurface() {}

bool CKwScreenSurface::Present() {
  CKwSurface* front = GetFrontSurface();
  if (front != NULL) front->DrawSurface(GetBackSurface(), CPoint(0, 0), 1.0, 1.0);
  return true;
}

bool CKwScreenSurface::PresentRect(CRect src, CRect dst) {
  CKwSurface* front = GetFrontSurface();
  if (front != NULL) front->DrawSurfaceRect(GetBackSurface(), src, dst);
  return true;
}

CKwSurface* CKwScreenSurface::GetFrontSurface() { return CKwSurface::GetFrontSurface(); }

CKwSurface* CKwScreenSurface::GetBackSurface() { return CKwSurface::GetBackSurface(); }

bool CKwScreenSurface::SetOverlayPosition(CKwSurface* overlay, int x, int y) {
  ASSERT(overlay != NULL && overlay->m_nKind == KindOverlay);
  const CRect window = GetWindowScreenRect();
  const int screenX = x + window.left;
  const int screenY = y + window.top;
  IDirectDrawSurface* surface = overlay != NULL ? overlay->m_pSurface : NULL;
  if (s_bFirstOverlayUpdate) {
    s_bFirstOverlayUpdate = false;
    CRect source(0, 0, 50, 50);
    CRect destination(0, 0, 50, 50);
    if (surface != NULL) {
      surface->UpdateOverlay(&source, s_pDDPrimary, &destination, DDOVER_SHOW, NULL);
    }
  }
  if (surface != NULL) surface->SetOverlayPosition(screenX, screenY);
  return true;
}

void CKwScreenSurface::WaitForVerticalBlank() {
  const HRESULT result =
      s_pDD != NULL ? s_pDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, NULL) : DDERR_INVALIDOBJECT;
  ASSERT(result == DD_OK);
}

void CKwScreenSurface::OnMove(int x, int y) {
  CKwSurface* back = GetBackSurface();
  if (back != NULL) back->OnMove(x, y);
}

void CKwScreenSurface::OnMoving(UINT side, LPRECT rect) {
  CKwSurface* back = GetBackSurface();
  if (back != NULL) back->OnMoving(side, rect);
}

void CKwScreenSurface::OnSizing(UINT side, LPRECT rect) {
  CKwSurface* back = GetBackSurface();
  if (back != NULL) back->OnSizing(side, rect);
}

void CKwScreenSurface::OnSize(UINT type, int cx, int cy) {
  CKwSurface* back = GetBackSurface();
  if (back != NULL) back->OnSize(type, cx, cy);
}
