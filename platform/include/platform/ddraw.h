#pragma once
// DirectDraw: the display's primary surface, offscreen surfaces in the display's format or
// 32-bit ARGB, overlays, and the blits, locks and device contexts that work on them.
#include "objbase.h"
#include "wintypes.h"

struct IDirectDraw;
struct IDirectDrawSurface;
typedef IDirectDraw* LPDIRECTDRAW;
typedef IDirectDrawSurface* LPDIRECTDRAWSURFACE;

#define MAKE_DDHRESULT(code) ((HRESULT)(0x88760000u + (code)))

#define DD_OK S_OK
#define DDERR_GENERIC E_FAIL
#define DDERR_INVALIDPARAMS E_INVALIDARG
#define DDERR_OUTOFMEMORY E_OUTOFMEMORY
#define DDERR_UNSUPPORTED E_NOTIMPL
#define DDERR_NOCOOPERATIVELEVELSET MAKE_DDHRESULT(60)
#define DDERR_HEIGHTALIGN MAKE_DDHRESULT(90)
#define DDERR_INVALIDOBJECT MAKE_DDHRESULT(130)
#define DDERR_INVALIDPIXELFORMAT MAKE_DDHRESULT(145)
#define DDERR_INVALIDRECT MAKE_DDHRESULT(150)
#define DDERR_NOFLIPHW MAKE_DDHRESULT(180)
#define DDERR_NOOVERLAYHW MAKE_DDHRESULT(270)
#define DDERR_NORASTEROPHW MAKE_DDHRESULT(280)
#define DDERR_SURFACEBUSY MAKE_DDHRESULT(430)
#define DDERR_NOTFLIPPABLE MAKE_DDHRESULT(582)
#define DDERR_NOTLOCKED MAKE_DDHRESULT(584)
#define DDERR_NODC MAKE_DDHRESULT(586)
#define DDERR_PRIMARYSURFACEALREADYEXISTS MAKE_DDHRESULT(564)
#define DDERR_OVERLAYNOTVISIBLE MAKE_DDHRESULT(577)
#define DDERR_NOOVERLAYDEST MAKE_DDHRESULT(578)
#define DDERR_INVALIDPOSITION MAKE_DDHRESULT(579)
#define DDERR_NOTAOVERLAYSURFACE MAKE_DDHRESULT(580)
#define DDERR_DCALREADYCREATED MAKE_DDHRESULT(620)
#define DDERR_DEVICEDOESNTOWNSURFACE MAKE_DDHRESULT(699)

// Records are zeroed and their dwSize set before a call. Their sizes are those of the
// handheld (DDSURFACEDESC 108 bytes, DDPIXELFORMAT 32, DDBLTFX and DDOVERLAYFX 28).
#pragma pack(push, 4)

typedef struct _DDCOLORKEY {
  DWORD dwColorSpaceLowValue;
  DWORD dwColorSpaceHighValue;
} DDCOLORKEY, *LPDDCOLORKEY;

typedef struct _DDSCAPS {
  DWORD dwCaps;
} DDSCAPS, *LPDDSCAPS;

typedef struct _DDPIXELFORMAT {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwFourCC;
  DWORD dwRGBBitCount;
  DWORD dwRBitMask;
  DWORD dwGBitMask;
  DWORD dwBBitMask;
  DWORD dwRGBAlphaBitMask;
} DDPIXELFORMAT, *LPDDPIXELFORMAT;

typedef struct _DDSURFACEDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  LONG lPitch;
  LONG lXPitch;
  DWORD dwBackBufferCount;
  DWORD dwRefreshRate;
  LPVOID lpSurface;
  DDCOLORKEY ddckCKDestOverlay;
  DDCOLORKEY ddckCKDestBlt;
  DDCOLORKEY ddckCKSrcOverlay;
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
} DDSURFACEDESC, *LPDDSURFACEDESC;

typedef struct _DDBLTFX {
  DWORD dwSize;
  DWORD dwROP;
  DWORD dwFillColor;
  DDCOLORKEY ddckDestColorkey;
  DDCOLORKEY ddckSrcColorkey;
} DDBLTFX, *LPDDBLTFX;

typedef struct _DDOVERLAYFX {
  DWORD dwSize;
  DWORD dwAlphaConstBitDepth;
  DWORD dwAlphaConst;
  DDCOLORKEY dckDestColorkey;
  DDCOLORKEY dckSrcColorkey;
} DDOVERLAYFX, *LPDDOVERLAYFX;

#pragma pack(pop)

typedef struct _DDCAPS {
  DWORD dwSize;
  DWORD dwCaps;  // DDCAPS_ values
  DWORD dwVidMemTotal;
  DWORD dwVidMemFree;
  DDSCAPS ddsCaps;  // the surface capabilities the display has
} DDCAPS, *LPDDCAPS;

static_assert(sizeof(DDPIXELFORMAT) == 32);
static_assert(sizeof(DDSURFACEDESC) == 108);
static_assert(sizeof(DDBLTFX) == 28);
static_assert(sizeof(DDOVERLAYFX) == 28);

// DDSURFACEDESC.dwFlags: which fields count.
#define DDSD_CAPS 0x00000001
#define DDSD_HEIGHT 0x00000002
#define DDSD_WIDTH 0x00000004
#define DDSD_PITCH 0x00000008
#define DDSD_BACKBUFFERCOUNT 0x00000020
#define DDSD_LPSURFACE 0x00000800
#define DDSD_PIXELFORMAT 0x00001000

// DDSCAPS.dwCaps, also the display's capabilities in DDCAPS.ddsCaps.
#define DDSCAPS_BACKBUFFER 0x00000002
#define DDSCAPS_FLIP 0x00000004
#define DDSCAPS_OVERLAY 0x00000010
#define DDSCAPS_PRIMARYSURFACE 0x00000040
#define DDSCAPS_SYSTEMMEMORY 0x00000800

// DDCAPS.dwCaps
#define DDCAPS_BLT 0x00000040
#define DDCAPS_BLTSTRETCH 0x00000200
#define DDCAPS_OVERLAY 0x00000800

// DDPIXELFORMAT.dwFlags
#define DDPF_ALPHAPIXELS 0x00000001
#define DDPF_RGB 0x00000040

#define DDSCL_NORMAL 0x00000000
#define DDSCL_FULLSCREEN 0x00000001

#define DDLOCK_READONLY 0x00000001
#define DDLOCK_WRITEONLY 0x00000002
#define DDLOCK_WAITNOTBUSY 0x00000008

#define DDBLT_ROP 0x00020000
#define DDBLT_WAITNOTBUSY 0x01000000

#define DDFLIP_WAITNOTBUSY 0x00000008

#define DDOVER_KEYSRCOVERRIDE 0x00000200
#define DDOVER_HIDE 0x00000020
#define DDOVER_SHOW 0x00000400

#define DDWAITVB_BLOCKBEGIN 0x00000001

#define DDENUMRET_CANCEL 0
#define DDENUMRET_OK 1

#ifndef SRCCOPY
#define SRCCOPY 0x00CC0020
#endif

typedef HRESULT(CALLBACK* LPDDENUMSURFACESCALLBACK)(LPDIRECTDRAWSURFACE surface,
                                                    LPDDSURFACEDESC desc, LPVOID context);

struct IDirectDraw : public IUnknown {
  // The display's capabilities (driver) and those emulated in software (emulation).
  virtual HRESULT GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps) = 0;
  // DDSCL_NORMAL shares the screen with other windows; DDSCL_FULLSCREEN takes it whole.
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  // The primary surface (DDSCAPS_PRIMARYSURFACE, with DDSCAPS_FLIP and one back buffer for a
  // flip chain), an offscreen surface of dwWidth x dwHeight in the display's format or in
  // ddpfPixelFormat, or an overlay (DDSCAPS_OVERLAY, on a display that has overlays).
  virtual HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                IUnknown* outer) = 0;
  // Returns when the next vertical blank begins.
  virtual HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) = 0;
};

struct IDirectDrawSurface : public IUnknown {
  virtual HRESULT GetSurfaceDesc(LPDDSURFACEDESC desc) = 0;
  virtual HRESULT GetPixelFormat(LPDDPIXELFORMAT format) = 0;
  // A GDI device context on the surface's pixels; while it is out the surface cannot be
  // locked or take part in a blit.
  virtual HRESULT GetDC(HDC* dc) = 0;
  virtual HRESULT ReleaseDC(HDC dc) = 0;
  // rect NULL: the whole surface. lpSurface is the first byte of the rectangle's first row,
  // lPitch the bytes from one row to the next. Unlock takes the rectangle that was locked.
  virtual HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) = 0;
  virtual HRESULT Unlock(LPRECT rect) = 0;
  // Copies srcRect of source (NULL: all of it) into dstRect of this surface (NULL: all of
  // it), stretched or shrunk to fit, converting between pixel formats. Both rectangles lie
  // inside their surfaces and are not empty.
  virtual HRESULT Blt(LPRECT dstRect, LPDIRECTDRAWSURFACE source, LPRECT srcRect, DWORD flags,
                      LPDDBLTFX fx) = 0;
  // The primary of a flip chain: its back buffer is shown.
  virtual HRESULT Flip(LPDIRECTDRAWSURFACE target, DWORD flags) = 0;
  // Calls back with each attached surface (one reference each, for the callee to release).
  virtual HRESULT EnumAttachedSurfaces(LPVOID context, LPDDENUMSURFACESCALLBACK callback) = 0;
  // Overlays: shown over dstRect of the primary surface, hidden, with a source colour key.
  virtual HRESULT UpdateOverlay(LPRECT srcRect, LPDIRECTDRAWSURFACE destination, LPRECT dstRect,
                                DWORD flags, LPDDOVERLAYFX fx) = 0;
  virtual HRESULT SetOverlayPosition(LONG x, LONG y) = 0;
};

// guid NULL: the default display.
HRESULT DirectDrawCreate(GUID* guid, LPDIRECTDRAW* directDraw, IUnknown* outer);
