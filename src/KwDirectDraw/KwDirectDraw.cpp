/*
 * Wraps DirectDraw surfaces that draw into one window. CreateFrontSurface makes the shared
 * DirectDraw object and the primary surface; other objects hold a back buffer, standard or overlay
 * surface made from that shared object. The window, its screen rectangle, the screen size and the
 * moving flag are static and shared by every object. Drawing runs BeginDraw, then GDI calls on the
 * attached DC, then EndDraw. BeginDraw refuses when the window is partly off screen; other than
 * standard and overlay surfaces, it also refuses while the window is moving or covered, except in
 * mode 1. The window's move and size handlers are forwarded here to keep the shared state current.
 */
#include "KwDirectDraw.h"

#include <cstring>

#include "KwAngles.h"

IDirectDraw* CKwDirectDraw::s_pDD = NULL;
IDirectDrawSurface* CKwDirectDraw::s_pDDPrimary = NULL;
IDirectDrawSurface* CKwDirectDraw::s_pDDBack = NULL;
CWnd* CKwDirectDraw::s_pWindow = NULL;
// Mode given to CreateFrontSurface. In mode 1 the primary flips with one back buffer and CanDraw
// skips its checks; mode 0 gives a plain primary.
int CKwDirectDraw::s_nCooperativeMode = 0;
// Count of live objects; only the first one made resets the shared state.
int CKwDirectDraw::s_nInstanceCount = 0;
int CKwDirectDraw::s_nScreenWidth = 0;
int CKwDirectDraw::s_nScreenHeight = 0;
// True from a move or size step until the settle timer fires, which blocks drawing in mode 0.
bool CKwDirectDraw::s_bWindowMoving = false;
// When set, OnSize keeps the back buffer and only rereads its size.
bool CKwDirectDraw::s_bFixedBackBufferSize = false;
UINT CKwDirectDraw::s_nMoveTimerId = 0;
// Client area in screen coordinates; s_sizeWindow holds its width and height.
CRect CKwDirectDraw::s_rcWindow;
CSize CKwDirectDraw::s_sizeWindow;

namespace {

// Time the window counts as moving after its last move or size step.
const UINT kSettleTimeMs = 100;

// DirectDraw reads dwSize to know the structure; every other field starts zeroed, so only the
// flags a caller sets take effect.
void ZeroDesc(DDSURFACEDESC* desc) {
  memset(desc, 0, sizeof(*desc));
  desc->dwSize = sizeof(*desc);
}

}  // namespace

CKwDirectDraw::CKwDirectDraw()
    : m_pSurface(NULL),
      m_nKind(-1),
      m_hDC(0),
      m_pDrawSurface(NULL),
      m_bCapsBackBuffer(false),
      m_bCapsFlip(false),
      m_bCapsOverlay(false) {
  ++s_nInstanceCount;
  // Objects made while others exist find the shared state as it already is.
  if (s_nInstanceCount == 1) {
    s_bWindowMoving = false;
    s_pDD = NULL;
    s_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    s_nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    s_bFixedBackBufferSize = false;
  }
}

CKwDirectDraw::~CKwDirectDraw() {
  // Releases by kind. A screen surface also releases the shared DirectDraw object, after which no
  // surface can be created. The other kinds assert that another object still exists.
  switch (m_nKind) {
    case KindPrimaryBlit:
    case KindPrimaryFlip:
      if (m_pSurface != NULL) {
        m_pSurface->Release();
        if (s_pDDPrimary == m_pSurface) s_pDDPrimary = NULL;
        m_pSurface = NULL;
        if (s_pDD != NULL) {
          s_pDD->Release();
          s_pDD = NULL;
        }
      }
      break;
    case KindBackBuffer:
    case KindStandard:
      ASSERT(s_nInstanceCount > 1);
      if (m_pSurface != NULL) {
        // Forget the shared back buffer with the surface, so that a later screen surface
        // does not release it a second time.
        if (s_pDDBack == m_pSurface) s_pDDBack = NULL;
        m_pSurface->Release();
        m_pSurface = NULL;
      }
      break;
    case KindOverlay:
      ASSERT(s_nInstanceCount > 1);
      if (m_pSurface != NULL) {
        // The overlay is hidden against the primary before it is released.
        m_pSurface->UpdateOverlay(NULL, s_pDDPrimary, NULL, DDOVER_HIDE, NULL);
        m_pSurface->Release();
        m_pSurface = NULL;
      }
      break;
    default:
      break;
  }
  --s_nInstanceCount;
  ASSERT(s_nInstanceCount >= 0);
}

// Always returns true, even when the DirectDraw object or the primary fails. In that case s_pDD is
// left NULL, and the failure shows only as later creations returning false or NULL.
bool CKwDirectDraw::CreateFrontSurface(CWnd* window, int mode) {
  ASSERT(mode == 0 || mode == 1);
  s_pWindow = window;
  s_nCooperativeMode = mode;
  UpdateWindowRect();

  HRESULT result = DirectDrawCreate(NULL, &s_pDD, NULL);
  ASSERT(result == DD_OK);
  if (s_pDD == NULL) return true;

  DDCAPS driverCaps;
  DDCAPS emulationCaps;
  memset(&driverCaps, 0, sizeof(driverCaps));
  driverCaps.dwSize = sizeof(driverCaps);
  memset(&emulationCaps, 0, sizeof(emulationCaps));
  emulationCaps.dwSize = sizeof(emulationCaps);
  s_pDD->GetCaps(&driverCaps, &emulationCaps);
  // Only the hardware capabilities are kept; the emulation ones are read and dropped.
  m_bCapsBackBuffer = (driverCaps.ddsCaps.dwCaps & DDSCAPS_BACKBUFFER) != 0;
  m_bCapsFlip = (driverCaps.ddsCaps.dwCaps & DDSCAPS_FLIP) != 0;
  m_bCapsOverlay = (driverCaps.ddsCaps.dwCaps & DDSCAPS_OVERLAY) != 0;
  if (m_bCapsBackBuffer) TRACE(_T("Has BackBuffer Capability\n"));
  if (m_bCapsFlip) TRACE(_T("Has Flip Capability\n"));
  if (m_bCapsOverlay) TRACE(_T("Has Overlay Capability\n"));

  result =
      s_pDD->SetCooperativeLevel(window != NULL ? window->m_hWnd : NULL, static_cast<DWORD>(mode));
  ASSERT(result == DD_OK);

  DDSURFACEDESC ddsd;
  ZeroDesc(&ddsd);
  // Mode 1 asks for a flipping primary with one attached back buffer; mode 0 asks for a plain
  // primary.
  if (mode == 1) {
    ddsd.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    ddsd.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP;
    ddsd.dwBackBufferCount = 1;
  } else {
    ddsd.dwFlags = DDSD_CAPS;
    ddsd.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  }
  result = s_pDD->CreateSurface(&ddsd, &s_pDDPrimary, NULL);
  // The screen surface holds the same pointer as s_pDDPrimary. The destructor compares the two
  // before clearing the static.
  m_pSurface = s_pDDPrimary;
  ASSERT(result == DD_OK);
  if (s_pDDPrimary == NULL) {
    // Nothing can be drawn without the primary surface: give the DirectDraw object up, so
    // that every later creation fails cleanly and nothing is left behind.
    s_pDD->Release();
    s_pDD = NULL;
    return true;
  }

  s_pDDPrimary->GetSurfaceDesc(&ddsd);
  TRACE(_T("Front Surface: Pixel Depth = %d\n"), ddsd.ddpfPixelFormat.dwRGBBitCount);
  return true;
}

// Only one back buffer exists. A repeat call, as from OnSize, first releases the previous buffer
// and must be made on the object that owns it.
bool CKwDirectDraw::CreateBackSurface(int width, int height) {
  if (s_pDDBack != NULL) {
    ASSERT(m_nKind == KindBackBuffer);
    s_pDDBack->Release();
    s_pDDBack = NULL;
    m_pSurface = NULL;
  }
  DDSURFACEDESC ddsd;
  ZeroDesc(&ddsd);
  // No caps or pixel format are given, so DirectDraw chooses them.
  ddsd.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
  ddsd.dwWidth = static_cast<DWORD>(width);
  ddsd.dwHeight = static_cast<DWORD>(height);
  ASSERT(ddsd.dwWidth != 0 && ddsd.dwHeight != 0);
  if (s_pDD == NULL) return false;

  const HRESULT result = s_pDD->CreateSurface(&ddsd, &s_pDDBack, NULL);
  ASSERT(result == DD_OK);
  // m_pSurface follows s_pDDBack, so it is NULL when creation failed.
  m_pSurface = s_pDDBack;
  if (s_pDDBack != NULL) {
    s_pDDBack->GetSurfaceDesc(&ddsd);
    TRACE(_T("Back Surface: Pixel Depth = %d\n"), ddsd.ddpfPixelFormat.dwRGBBitCount);
  }
  return result == DD_OK;
}

// Returns a new 32-bit surface with alpha in the top byte and red, green, blue below it. The
// caller holds the only reference and must Release it. Returns NULL without a DirectDraw object.
IDirectDrawSurface* CKwDirectDraw::CreateStandardSurface(int width, int height) {
  DDSURFACEDESC ddsd;
  ZeroDesc(&ddsd);
  ddsd.dwFlags = DDSD_PIXELFORMAT | DDSD_HEIGHT | DDSD_WIDTH;
  ddsd.dwWidth = static_cast<DWORD>(width);
  ddsd.dwHeight = static_cast<DWORD>(height);
  memset(&ddsd.ddpfPixelFormat, 0, sizeof(ddsd.ddpfPixelFormat));
  ddsd.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  ddsd.ddpfPixelFormat.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
  ddsd.ddpfPixelFormat.dwRGBBitCount = 32;
  ddsd.ddpfPixelFormat.dwRBitMask = 0x00FF0000;
  ddsd.ddpfPixelFormat.dwGBitMask = 0x0000FF00;
  ddsd.ddpfPixelFormat.dwBBitMask = 0x000000FF;
  ddsd.ddpfPixelFormat.dwRGBAlphaBitMask = 0xFF000000;
  if (s_pDD == NULL) return NULL;

  IDirectDrawSurface* surface = NULL;
  const HRESULT result = s_pDD->CreateSurface(&ddsd, &surface, NULL);
  ASSERT(result == DD_OK);
  if (surface != NULL) {
    surface->GetSurfaceDesc(&ddsd);
    TRACE(_T("Standard Surface: Pixel Depth = %d\n"), ddsd.ddpfPixelFormat.dwRGBBitCount);
  }
  return surface;
}

IDirectDrawSurface* CKwDirectDraw::CreateOverlaySurface(int width, int height) {
  DDSURFACEDESC ddsd;
  ZeroDesc(&ddsd);
  ddsd.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  ddsd.dwWidth = static_cast<DWORD>(width);
  ddsd.dwHeight = static_cast<DWORD>(height);
  ddsd.ddsCaps.dwCaps = DDSCAPS_OVERLAY;
  if (s_pDD == NULL) return NULL;

  IDirectDrawSurface* surface = NULL;
  HRESULT result = s_pDD->CreateSurface(&ddsd, &surface, NULL);
  if (result != DD_OK) {
    TraceDDError(result);
    ASSERT(result == DD_OK);
  }
  if (surface != NULL) {
    surface->GetSurfaceDesc(&ddsd);
    TRACE(_T("Overlay Surface: Pixel Depth = %d\n"), ddsd.ddpfPixelFormat.dwRGBBitCount);
    DDSURFACEDESC locked;
    ZeroDesc(&locked);
    // The surface is locked for writing and unlocked at once. The results are only asserted, so
    // the surface is returned either way.
    result = surface->Lock(NULL, &locked, DDLOCK_WRITEONLY, NULL);
    ASSERT(result == DD_OK);
    result = surface->Unlock(NULL);
    ASSERT(result == DD_OK);
  }
  return surface;
}

void CKwDirectDraw::TraceDDError(HRESULT result) {
  switch (result) {
    case DDERR_DEVICEDOESNTOWNSURFACE:
      TRACE(_T("DDERR_DEVICEDOESNTOWNSURFACE\n"));
      break;
    case DDERR_GENERIC:
      TRACE(_T("DDERR_GENERIC\n"));
      break;
    case DDERR_HEIGHTALIGN:
      TRACE(_T("DDERR_HEIGHTALIGN\n"));
      break;
    case DDERR_INVALIDOBJECT:
      TRACE(_T("DDERR_INVALIDOBJECT\n"));
      break;
    case DDERR_INVALIDPARAMS:
      TRACE(_T("DDERR_INVALIDPARAMS\n"));
      break;
    case DDERR_INVALIDRECT:
      TRACE(_T("DDERR_INVALIDRECT\n"));
      break;
    case DDERR_INVALIDPOSITION:
      TRACE(_T("DDERR_INVALIDPOSITION\n"));
      break;
    case DDERR_NOOVERLAYDEST:
      TRACE(_T("DDERR_NOOVERLAYDEST\n"));
      break;
    case DDERR_NOTAOVERLAYSURFACE:
      TRACE(_T("DDERR_NOTAOVERLAYSURFACE\n"));
      break;
    case DDERR_OVERLAYNOTVISIBLE:
      TRACE(_T("DDERR_OVERLAYNOTVISIBLE\n"));
      break;
    default:
      TRACE(_T("Guff\n"));
      break;
  }
}

// The client origin is turned into screen coordinates, then the client rectangle (origin 0,0) is
// shifted by it. A 240x320 client at screen 0,26 gives s_rcWindow 0,26,240,346 and s_sizeWindow
// 240x320.
void CKwDirectDraw::UpdateWindowRect() {
  ASSERT(s_pWindow != NULL);
  if (s_pWindow == NULL) return;
  CPoint origin(0, 0);
  s_pWindow->ClientToScreen(&origin);
  s_pWindow->GetClientRect(&s_rcWindow);
  s_sizeWindow = CSize(s_rcWindow.right, s_rcWindow.bottom);
  s_rcWindow.OffsetRect(origin);
}

bool CKwDirectDraw::BeginDraw() {
  HDC dc = 0;
  return BeginDraw(&dc, NULL, CSize(-1, -1));
}

// Standard and overlay surfaces skip the moving and covering checks; every kind needs the window
// fully on screen. A size with cx of 0 or more replaces m_sizeSurface, and a non-NULL other is
// drawn to instead of the object's own surface. The DC stays taken until EndDraw.
bool CKwDirectDraw::BeginDraw(HDC* dc, IDirectDrawSurface* other, CSize size) {
  if (m_nKind != KindStandard && m_nKind != KindOverlay) {
    if (!CanDraw()) return false;
  }
  if (!IsWindowOnScreen()) return false;
  m_pDrawSurface = m_pSurface;
  if (size.cx >= 0) m_sizeSurface = size;
  if (other != NULL) m_pDrawSurface = other;
  if (m_pDrawSurface == NULL) return false;
  if (m_pDrawSurface->GetDC(dc) != DD_OK) return false;
  m_hDC = *dc;
  Attach(m_hDC);
  return true;
}

void CKwDirectDraw::EndDraw() {
  // Gives the DC back to whichever surface BeginDraw used, which may not be this object's own.
  const HRESULT result =
      m_pDrawSurface != NULL ? m_pDrawSurface->ReleaseDC(m_hDC) : DDERR_INVALIDOBJECT;
  if (result != DD_OK) TRACE(_T("Urk: EndDraw failed!\n"));
  m_hDC = 0;
}

void CKwDirectDraw::Clear(COLORREF colour) {
  bool opened = false;
  // Opens a draw pass only when none is open, and closes only the pass it opened itself.
  if (m_hDC == 0) {
    BeginDraw();
    opened = true;
    if (m_hDC == 0) return;
  }
  // 0xFFFFFFFF selects the system window colour.
  if (colour == 0xFFFFFFFF) colour = GetSysColor(COLOR_WINDOW | SYS_COLOR_INDEX_FLAG);
  HBRUSH brush = CreateSolidBrush(colour);
  // Fills m_sizeSurface from 0,0. That size is 0x0 until OnSize or BeginDraw sets it, and then
  // nothing is filled.
  CRect rect(0, 0, m_sizeSurface.cx, m_sizeSurface.cy);
  const int filled = FillRect(m_hDC, &rect, brush);
  ASSERT(filled != 0);
  ::SetBkColor(m_hDC, colour);
  if (opened) EndDraw();
  DeleteObject(brush);
}

bool CKwDirectDraw::CanDraw() {
  if (s_nCooperativeMode == 1) return true;
  if (s_bWindowMoving) return false;
  return !IsCovered();
}

// Walks the window z-order from the top. A disabled or hidden frame counts as covered. A visible,
// enabled window met before the frame whose rectangle meets the view's also counts as covered.
// Reaching the frame means nothing above overlaps, and running out of windows counts as covered.
bool CKwDirectDraw::IsCovered() {
  CWnd* frame = s_pWindow != NULL ? s_pWindow->GetParent() : NULL;
  const HWND frameWindow = frame != NULL ? frame->m_hWnd : NULL;
  const HWND view = s_pWindow != NULL ? s_pWindow->m_hWnd : NULL;
  ASSERT(frameWindow != NULL);
  ASSERT(s_pWindow != NULL);
  ASSERT(view != NULL);
  if (!::IsWindowEnabled(frameWindow)) return true;
  if (!::IsWindowVisible(frameWindow)) return true;

  HWND current = ::GetTopWindow(NULL);
  for (;;) {
    const HWND next = ::GetWindow(current, GW_HWNDNEXT);
    if (next == NULL) {
      ASSERT(next != NULL);
      return true;
    }
    if (next == frameWindow) return false;
    if (next == view) {
      ASSERT(next != view);
      return false;
    }
    if (::IsWindowVisible(next) && ::IsWindowEnabled(next)) {
      CRect viewRect;
      CRect nextRect;
      CRect common;
      ::GetWindowRect(view, &viewRect);
      ::GetWindowRect(next, &nextRect);
      if (::IntersectRect(&common, &viewRect, &nextRect)) return true;
    }
    current = next;
  }
}

bool CKwDirectDraw::IsWindowOnScreen() {
  // Both corners must be on the screen, and right and bottom are exclusive, hence the -1. On a
  // 240x320 screen, 0,26,240,346 has its bottom-right at 239,345, which is off screen, so drawing
  // is refused.
  const CRect screen(0, 0, s_nScreenWidth, s_nScreenHeight);
  const CPoint topLeft(s_rcWindow.left, s_rcWindow.top);
  const CPoint bottomRight(s_rcWindow.right - 1, s_rcWindow.bottom - 1);
  return ::PtInRect(&screen, topLeft) && ::PtInRect(&screen, bottomRight);
}

void CKwDirectDraw::OnMove(int x, int y) {
  (void)x;
  (void)y;
  UpdateWindowRect();
}

// Each step restarts the 100 ms timer, so the moving flag stays set until 100 ms pass with no
// further step.
void CKwDirectDraw::OnMoving(UINT side, LPRECT rect) {
  (void)side;
  (void)rect;
  s_bWindowMoving = true;
  if (s_nMoveTimerId != 0) KillTimer(NULL, s_nMoveTimerId);
  s_nMoveTimerId = static_cast<UINT>(SetTimer(NULL, 0, kSettleTimeMs, MoveTimerProc));
}

void CKwDirectDraw::OnSizing(UINT side, LPRECT rect) { OnMoving(side, rect); }

void CALLBACK CKwDirectDraw::MoveTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time) {
  (void)window;
  (void)message;
  (void)time;
  // A tick from a timer already replaced by a later step is ignored.
  if (id != s_nMoveTimerId) return;
  KillTimer(NULL, id);
  // The identifier is free again: a later move must not kill a timer that got it since.
  s_nMoveTimerId = 0;
  s_bWindowMoving = false;
}

void CKwDirectDraw::OnSize(UINT type, int cx, int cy) {
  (void)type;
  UpdateWindowRect();
  // Remakes the back buffer at the new client size unless the size is fixed, then reads back the
  // buffer's actual size.
  if (!s_bFixedBackBufferSize) {
    const bool created = CreateBackSurface(cx, cy);
    ASSERT(created);
  }
  UpdateSizeFromBackSurface();
}

void CKwDirectDraw::UpdateSizeFromBackSurface() {
  if (s_pDDBack == NULL) {
    m_sizeSurface = CSize(0, 0);
    return;
  }
  DDSURFACEDESC ddsd;
  ZeroDesc(&ddsd);
  s_pDDBack->GetSurfaceDesc(&ddsd);
  m_sizeSurface = CSize(static_cast<int>(ddsd.dwWidth), static_cast<int>(ddsd.dwHeight));
}

// Ratio of the back buffer to the window. A 480x640 buffer for a 240x320 client gives 2.0. Both
// axes are asserted equal and only the x ratio is returned.
double CKwDirectDraw::GetBackBufferScale() {
  // No back buffer or a window without width or height has no scale: 0.
  const CSize window = GetWindowSize();
  if (s_pDDBack == NULL || window.cx == 0 || window.cy == 0) return 0.0;
  DDSURFACEDESC ddsd;
  ZeroDesc(&ddsd);
  s_pDDBack->GetSurfaceDesc(&ddsd);
  const double scaleX = static_cast<double>(ddsd.dwWidth) / window.cx;
  const double scaleY = static_cast<double>(ddsd.dwHeight) / window.cy;
  ASSERT(scaleX == scaleY);
  return scaleX;
}

CSize CKwDirectDraw::GetScreenSize() { return CSize(s_nScreenWidth, s_nScreenHeight); }

CRect CKwDirectDraw::GetWindowScreenRect() { return s_rcWindow; }

CSize CKwDirectDraw::GetWindowSize() { return s_sizeWindow; }

HDC CKwDirectDraw::GetHDC() { return m_hDC; }

void CKwDirectDraw::TraceWindowText(HWND window) {
  CString text;
  CWnd* wnd = CWnd::FromHandle(window);
  if (wnd != NULL) wnd->GetWindowText(text);
  TRACE(_T("W = '%s'\n"), static_cast<LPCTSTR>(text));
}
