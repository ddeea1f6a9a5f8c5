#pragma once
// CKwDirectDraw: one DirectDraw surface of the program with its drawing state, and the
// program-wide DirectDraw state: the DirectDraw object, the primary surface, the shared back
// buffer, the window drawn into and that window's place on the screen.
#include <afxwin.h>
#include <ddraw.h>

#include "KwPigs.h"

// The kind of surface an object stands for (m_nKind).
enum SurfaceKind {
  KindPrimaryBlit = 0,  // the primary surface, presented by blitting the back buffer
  KindPrimaryFlip = 1,  // the primary surface with one attached flip buffer
  KindBackBuffer = 2,   // offscreen, in the display's format: the shared drawing target
  KindStandard = 3,     // offscreen 32-bit ARGB: pictures and boxes
  KindOverlay = 4,
};

class CKwDirectDraw : public CKwPigs {
 public:
  CKwDirectDraw();
  ~CKwDirectDraw();

  // Creation of the DirectDraw surfaces.
  bool CreateFrontSurface(CWnd* window, int mode);
  bool CreateBackSurface(int width, int height);
  IDirectDrawSurface* CreateStandardSurface(int width, int height);
  IDirectDrawSurface* CreateOverlaySurface(int width, int height);
  void TraceDDError(HRESULT result);

  // Device contexts.
  bool BeginDraw();
  bool BeginDraw(HDC* dc, IDirectDrawSurface* other, CSize size);
  void EndDraw();
  void Clear(COLORREF colour);

  // Whether drawing may happen.
  bool CanDraw();
  bool IsCovered();
  bool IsWindowOnScreen();

  // The window's position and size.
  void OnMove(int x, int y);
  void OnMoving(UINT side, LPRECT rect);
  void OnSizing(UINT side, LPRECT rect);
  void OnSize(UINT type, int cx, int cy);
  static void CALLBACK MoveTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
  void UpdateWindowRect();
  void UpdateSizeFromBackSurface();

  double GetBackBufferScale();
  CSize GetScreenSize();
  CRect GetWindowScreenRect();
  CSize GetWindowSize();
  // These two are kept with the device's calls though nothing in the program calls them.
  HDC GetHDC();
  void TraceWindowText(HWND window);

  IDirectDrawSurface* m_pSurface;
  CSize m_sizeSurface;
  int m_nKind;
  HDC m_hDC;
  IDirectDrawSurface* m_pDrawSurface;
  bool m_bCapsBackBuffer;
  bool m_bCapsFlip;
  bool m_bCapsOverlay;

  static IDirectDraw* s_pDD;
  static IDirectDrawSurface* s_pDDPrimary;
  static IDirectDrawSurface* s_pDDBack;
  static CWnd* s_pWindow;
  static int s_nCooperativeMode;
  static int s_nInstanceCount;
  static int s_nScreenWidth;
  static int s_nScreenHeight;
  static bool s_bWindowMoving;
  static bool s_bFixedBackBufferSize;
  static UINT s_nMoveTimerId;
  static CRect s_rcWindow;
  static CSize s_sizeWindow;
};
