#pragma once
// CKwSurface: a drawable DirectDraw surface of one of the five kinds, the two program-wide
// owners of the primary surface and the back buffer, pictures loaded from files, and the
// blits, blends and overlay operations that put pixels onto surfaces.
#include "KwDirectDraw.h"

class CKwSurface : public CKwDirectDraw {
 public:
  CKwSurface(int kind, CSize size, bool* pOk, CWnd* pWnd);
  CKwSurface(CString path, bool* pOk);
  explicit CKwSurface(IDirectDrawSurface* pSurface);
  ~CKwSurface();

  bool Create(int kind, CSize size, CWnd* pWnd);
  static HRESULT CALLBACK EnumAttachedCallback(IDirectDrawSurface* pSurface, DDSURFACEDESC* pDesc,
                                               void* pContext);

  CSize GetSize() const;
  CKwSurface* GetFrontSurface();
  CKwSurface* GetBackSurface();
  CPoint GetBackBufferCentre();

  // Presenting, blitting and blending; called on the destination.
  bool DrawSurface(CKwSurface* pSource, CPoint pos, double scaleX, double scaleY);
  bool DrawSurfaceRect(CKwSurface* pSource, CRect srcRect, CRect dstRect);
  // One of the surface's blits, kept with the others though nothing in the program calls it.
  bool BltRect(CKwSurface* pSource, CRect srcRect, CRect dstRect);
  void BltAt(CKwSurface* pSource, int x, int y, CSize size);
  bool StretchAlphaBlend(CKwSurface* pSource, CPoint pos, double scaleX, double scaleY, BYTE alpha);

  // Colour key and constant alpha.
  void SetColourKey(CKwSurface* pTarget, DWORD key);
  void ClearColourKey();
  // Kept with the surface's settings though nothing in the program calls it.
  void SetAlpha(BYTE alpha);
  void ResetAlpha();
  bool MakeDarkTransparent(CKwSurface* pTarget);
  bool BlendSoftware(CKwSurface* pSource, int x, int y, BYTE alpha);

  // Overlays; called on the overlay.
  bool ShowOverlay(CRect dstRect, bool show);
  bool SetOverlayPosition(int x, int y);

  DWORD m_dwColourKey;
  BYTE m_nAlpha;

  static CKwSurface* s_pFrontSurface;
  static CKwSurface* s_pBackSurface;
};
