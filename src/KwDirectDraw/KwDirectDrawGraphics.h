#pragma once
// CKwScreenSurface: the screen as the program sees it: the surface of the view's client
// area, which owns the back buffer that frames are drawn on and presents it.
#include "KwSurface.h"

class CKwScreenSurface : public CKwSurface {
 public:
  CKwScreenSurface(int kind, CSize size, CWnd* wnd, bool* ok);
  CKwScreenSurface(int kind, CWnd* wnd, bool* ok);
  ~CKwScreenSurface();

  bool Present();
  // Kept beside Present though nothing in the program calls it.
  bool PresentRect(CRect src, CRect dst);
  CKwSurface* GetFrontSurface();
  CKwSurface* GetBackSurface();
  bool SetOverlayPosition(CKwSurface* overlay, int x, int y);
  void WaitForVerticalBlank();

  void OnMove(int x, int y);
  void OnMoving(UINT side, LPRECT rect);
  void OnSizing(UINT side, LPRECT rect);
  void OnSize(UINT type, int cx, int cy);

  static bool s_bFirstOverlayUpdate;
};
