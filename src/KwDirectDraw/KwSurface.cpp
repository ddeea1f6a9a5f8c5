#include "KwSurface.h"

#include <imaging.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "KwAngles.h"

CKwSurface* CKwSurface::s_pFrontSurface = NULL;
CKwSurface* CKwSurface::s_pBackSurface = NULL;

namespace {

const DWORD kNoColourKey = 0xFFFFFFFF;

void ZeroDesc(DDSURFACEDESC* desc) {
  memset(desc, 0, sizeof(*desc));
  desc->dwSize = sizeof(*desc);
}

// Cuts the presentation's source rectangle to the back buffer's pixels (width x height)
// and the destination by the same share, so that what is shown keeps its scale and nothing
// outside the back buffer is read. False when nothing of it is left.
bool ClipToBackBuffer(CRect* src, CRect* dst, LONG width, LONG height) {
  const LONG srcWidth = src->Width();
  const LONG srcHeight = src->Height();
  if (srcWidth <= 0 || srcHeight <= 0) return false;
  const LONG dstWidth = dst->Width();
  const LONG dstHeight = dst->Height();
  if (src->left < 0) {
    dst->left += static_cast<LONG>(static_cast<int64_t>(-src->left) * dstWidth / srcWidth);
    src->left = 0;
  }
  if (src->right > width) {
    dst->right -= static_cast<LONG>(static_cast<int64_t>(src->right - width) * dstWidth / srcWidth);
    src->right = width;
  }
  if (src->top < 0) {
    dst->top += static_cast<LONG>(static_cast<int64_t>(-src->top) * dstHeight / srcHeight);
    src->top = 0;
  }
  if (src->bottom > height) {
    dst->bottom -=
        static_cast<LONG>(static_cast<int64_t>(src->bottom - height) * dstHeight / srcHeight);
    src->bottom = height;
  }
  return !src->IsRectEmpty() && !dst->IsRectEmpty();
}

}  // namespace

CKwSurface::CKwSurface(int kind, CSize size, bool* pOk, CWnd* pWnd)
    : m_dwColourKey(kNoColourKey), m_nAlpha(255) {
  const bool ok = Create(kind, size, pWnd);
  if (pOk != NULL) *pOk = ok;
}

CKwSurface::CKwSurface(CString path, bool* pOk) : m_dwColourKey(kNoColourKey), m_nAlpha(255) {
  m_nKind = KindStandard;
  m_pSurface = NULL;
  bool ok = true;

  IImagingFactory* pFactory = NULL;
  IImage* pImage = NULL;
  IBitmapImage* pBitmap = NULL;
  HRESULT result = CoCreateInstance(CLSID_ImagingFactory, NULL, CLSCTX_INPROC_SERVER,
                                    IID_IImagingFactory, reinterpret_cast<void**>(&pFactory));
  ASSERT(SUCCEEDED(result));
  ok = SUCCEEDED(result) && pFactory != NULL;
  if (ok) ok = SUCCEEDED(pFactory->CreateImageFromFile(path, &pImage));
  if (ok) {
    ok = SUCCEEDED(pFactory->CreateBitmapFromImage(pImage, 0, 0, PixelFormat32bppARGB,
                                                   InterpolationHintDefault, &pBitmap));
  }
  if (ok) {
    SIZE size;
    ok = SUCCEEDED(pBitmap->GetSize(&size)) && size.cx > 0 && size.cy > 0;
    if (ok) m_sizeSurface = size;
  }
  if (ok) {
    ok = Create(KindStandard, m_sizeSurface, NULL);
    ASSERT(ok);
  }
  if (ok) {
    PixelFormatID format = 0;
    pBitmap->GetPixelFormatID(&format);
    ASSERT(format == PixelFormat32bppARGB);
  }

  const int width = m_sizeSurface.cx;
  const int height = m_sizeSurface.cy;
  BitmapData data;
  memset(&data, 0, sizeof(data));
  BYTE* pBuffer = NULL;
  if (ok) {
    ok = SUCCEEDED(pBitmap->LockBits(NULL, ImageLockModeRead, PixelFormat32bppARGB, &data));
    if (ok) {
      // Rows that are not the picture's, or narrower than its pixels, are not copied.
      ok = data.Width == static_cast<UINT>(width) && data.Height == static_cast<UINT>(height) &&
           data.Stride >= 4 * width;
      const size_t bytes = static_cast<size_t>(data.Stride) * static_cast<size_t>(height);
      if (ok) pBuffer = static_cast<BYTE*>(malloc(bytes));
      if (pBuffer != NULL) memcpy(pBuffer, data.Scan0, bytes);
      ok = ok && pBuffer != NULL;
      pBitmap->UnlockBits(&data);
    }
  }
  if (pBitmap != NULL) pBitmap->Release();
  if (pImage != NULL) pImage->Release();
  if (pFactory != NULL) pFactory->Release();

  if (ok) {
    DDSURFACEDESC ddsd;
    ZeroDesc(&ddsd);
    ok = m_pSurface->Lock(NULL, &ddsd, DDLOCK_WRITEONLY, NULL) == DD_OK;
    if (ok) {
      for (int row = 0; row < height; ++row) {
        memcpy(static_cast<BYTE*>(ddsd.lpSurface) + static_cast<size_t>(row) * ddsd.lPitch,
               pBuffer + static_cast<size_t>(row) * data.Stride, 4 * static_cast<size_t>(width));
      }
      m_pSurface->Unlock(NULL);
    }
  }
  free(pBuffer);
  if (pOk != NULL) *pOk = ok;
}

CKwSurface::CKwSurface(IDirectDrawSurface* pSurface) : m_dwColourKey(kNoColourKey), m_nAlpha(255) {
  // Taken over as a picture surface of its own size, so that the destructor releases it.
  m_pSurface = pSurface;
  m_nKind = KindStandard;
  if (pSurface != NULL) {
    DDSURFACEDESC ddsd;
    ZeroDesc(&ddsd);
    if (pSurface->GetSurfaceDesc(&ddsd) == DD_OK) {
      m_sizeSurface = CSize(static_cast<int>(ddsd.dwWidth), static_cast<int>(ddsd.dwHeight));
    }
  }
}

CKwSurface::~CKwSurface() {
  if ((m_nKind == KindPrimaryBlit || m_nKind == KindPrimaryFlip) && s_pFrontSurface == this) {
    if (s_pBackSurface != NULL) {
      delete s_pBackSurface;
      s_pBackSurface = NULL;
    }
    s_pFrontSurface = NULL;
  }
  if (s_pBackSurface == this) s_pBackSurface = NULL;
}

bool CKwSurface::Create(int kind, CSize size, CWnd* pWnd) {
  m_nKind = kind;
  m_sizeSurface = size;
  m_pSurface = NULL;
  bool result = false;
  DDSURFACEDESC ddsd;
  ZeroDesc(&ddsd);

  switch (kind) {
    case KindPrimaryBlit:
    case KindPrimaryFlip: {
      // One primary object at a time: a second one is refused and holds nothing, so that
      // the first keeps its surfaces and owners.
      if (s_pFrontSurface != NULL && s_pFrontSurface != this) {
        ASSERT(s_pFrontSurface == NULL);
        break;
      }
      const bool front = CreateFrontSurface(pWnd, kind == KindPrimaryBlit ? 0 : 1);
      ASSERT(front);
      if (!front) break;
      s_pFrontSurface = this;
      m_pSurface = s_pDDPrimary;
      if (m_pSurface != NULL) {
        const HRESULT described = m_pSurface->GetSurfaceDesc(&ddsd);
        ASSERT(described == DD_OK);
        m_sizeSurface = CSize(static_cast<int>(ddsd.dwWidth), static_cast<int>(ddsd.dwHeight));
      }
      IDirectDrawSurface* pAttached = NULL;
      CSize backSize(s_rcWindow.Width(), s_rcWindow.Height());
      if (kind == KindPrimaryBlit) {
        if (size.cx > 0) {
          backSize = size;
          s_bFixedBackBufferSize = true;
        } else {
          s_bFixedBackBufferSize = false;
        }
      } else if (m_pSurface != NULL) {
        const HRESULT enumerated =
            m_pSurface->EnumAttachedSurfaces(&pAttached, EnumAttachedCallback);
        ASSERT(enumerated == DD_OK);
      }
      bool backOk = false;
      s_pBackSurface = new (std::nothrow) CKwSurface(KindBackBuffer, backSize, &backOk, NULL);
      if (s_pBackSurface != NULL && kind == KindPrimaryFlip) {
        // The back-buffer object's own offscreen surface gives way to the flip buffer.
        if (s_pBackSurface->m_pSurface != NULL) s_pBackSurface->m_pSurface->Release();
        s_pBackSurface->m_pSurface = pAttached;
        s_pDDBack = pAttached;
        backOk = backOk && pAttached != NULL;
      } else if (pAttached != NULL) {
        pAttached->Release();
      }
      result = s_pBackSurface != NULL && backOk;
      ASSERT(result);
      break;
    }
    case KindBackBuffer:
      CreateBackSurface(size.cx, size.cy);
      s_pBackSurface = this;
      m_pSurface = s_pDDBack;
      result = m_pSurface != NULL;
      ASSERT(result);
      break;
    case KindStandard:
      m_pSurface = CreateStandardSurface(size.cx, size.cy);
      result = m_pSurface != NULL;
      ASSERT(result);
      break;
    case KindOverlay:
      m_pSurface = CreateOverlaySurface(size.cx, size.cy);
      result = m_pSurface != NULL;
      ASSERT(result);
      break;
    default:
      break;
  }

  if (m_pSurface != NULL) {
    ZeroDesc(&ddsd);
    const HRESULT checked = m_pSurface->GetSurfaceDesc(&ddsd);
    ASSERT(checked == DD_OK);
  }
  ClearColourKey();
  ResetAlpha();
  return result;
}

HRESULT CALLBACK CKwSurface::EnumAttachedCallback(IDirectDrawSurface* pSurface,
                                                  DDSURFACEDESC* pDesc, void* pContext) {
  (void)pDesc;
  IDirectDrawSurface** pFound = static_cast<IDirectDrawSurface**>(pContext);
  // When several are attached, the last one stays; the others' references go back.
  if (*pFound != NULL) (*pFound)->Release();
  *pFound = pSurface;
  return DDENUMRET_OK;
}

CSize CKwSurface::GetSize() const { return m_sizeSurface; }

CKwSurface* CKwSurface::GetFrontSurface() { return s_pFrontSurface; }

CKwSurface* CKwSurface::GetBackSurface() { return s_pBackSurface; }

CPoint CKwSurface::GetBackBufferCentre() {
  ASSERT(s_pBackSurface != NULL);
  if (s_pBackSurface == NULL) return CPoint(0, 0);
  const CSize size = s_pBackSurface->GetSize();
  return CPoint(size.cx / 2, size.cy / 2);
}

bool CKwSurface::DrawSurface(CKwSurface* pSource, CPoint pos, double scaleX, double scaleY) {
  if (pSource == NULL) return false;
  if (m_nKind != KindStandard) {
    if (!CanDraw()) return false;
    if (!IsWindowOnScreen()) return false;
  }
  switch (m_nKind) {
    case KindPrimaryBlit: {
      ASSERT(pSource->m_nKind == KindBackBuffer);
      const CSize source = pSource->GetSize();
      const int width = s_rcWindow.Width();
      const int height = s_rcWindow.Height();
      CRect srcRect(source.cx / 2 - width / 2, source.cy / 2 - height / 2,
                    source.cx / 2 + width / 2, source.cy / 2 + height / 2);
      CRect dstRect = s_rcWindow;
      IDirectDrawSurface* primary = s_pFrontSurface != NULL ? s_pFrontSurface->m_pSurface : NULL;
      if (primary == NULL || s_pDDBack == NULL) break;
      DDSURFACEDESC back;
      ZeroDesc(&back);
      if (s_pDDBack->GetSurfaceDesc(&back) != DD_OK) break;
      if (!ClipToBackBuffer(&srcRect, &dstRect, static_cast<LONG>(back.dwWidth),
                            static_cast<LONG>(back.dwHeight))) {
        break;
      }
      primary->Blt(&dstRect, s_pDDBack, &srcRect, DDBLT_WAITNOTBUSY, NULL);
      break;
    }
    case KindPrimaryFlip: {
      const HRESULT flipped =
          m_pSurface != NULL ? m_pSurface->Flip(NULL, DDFLIP_WAITNOTBUSY) : DDERR_INVALIDOBJECT;
      ASSERT(flipped == DD_OK);
      break;
    }
    default:
      StretchAlphaBlend(pSource, pos, scaleX, scaleY, m_nAlpha);
      break;
  }
  return true;
}

bool CKwSurface::DrawSurfaceRect(CKwSurface* pSource, CRect srcRect, CRect dstRect) {
  if (pSource == NULL) return false;
  if (!CanDraw() || !IsWindowOnScreen()) return false;
  ASSERT(m_nKind == KindPrimaryBlit);
  ASSERT(pSource->m_nKind == KindBackBuffer);
  IDirectDrawSurface* primary = s_pFrontSurface != NULL ? s_pFrontSurface->m_pSurface : NULL;
  if (primary != NULL && s_pDDBack != NULL) {
    primary->Blt(&dstRect, s_pDDBack, &srcRect, DDBLT_WAITNOTBUSY, NULL);
  }
  return true;
}

bool CKwSurface::BltRect(CKwSurface* pSource, CRect srcRect, CRect dstRect) {
  if (pSource == NULL) return false;
  if (m_nKind != KindStandard) {
    if (!CanDraw() || !IsWindowOnScreen()) return false;
  }
  if (m_pSurface != NULL) {
    m_pSurface->Blt(&dstRect, pSource->m_pSurface, &srcRect, DDBLT_WAITNOTBUSY, NULL);
  }
  return true;
}

void CKwSurface::BltAt(CKwSurface* pSource, int x, int y, CSize size) {
  DDBLTFX fx;
  memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);
  fx.dwROP = SRCCOPY;
  HRESULT result = DDERR_INVALIDOBJECT;
  if (pSource != NULL) {
    const CSize drawn = size.cx >= 0 ? size : pSource->GetSize();
    CRect dstRect(x, y, x + drawn.cx, y + drawn.cy);
    if (m_pSurface != NULL && pSource->m_pSurface != NULL) {
      result =
          m_pSurface->Blt(&dstRect, pSource->m_pSurface, NULL, DDBLT_ROP | DDBLT_WAITNOTBUSY, &fx);
    }
  }
  ASSERT(result == DD_OK);
}

bool CKwSurface::StretchAlphaBlend(CKwSurface* pSource, CPoint pos, double scaleX, double scaleY,
                                   BYTE alpha) {
  ASSERT(m_hDC != 0);
  const CSize source = pSource->GetSize();
  const int width = Round(scaleX * source.cx);
  const int height = Round(scaleY * source.cy);
  HDC sourceDC = 0;
  HRESULT result =
      pSource->m_pSurface != NULL ? pSource->m_pSurface->GetDC(&sourceDC) : DDERR_INVALIDOBJECT;
  ASSERT(result == DD_OK);
  if (result != DD_OK) return true;
  BLENDFUNCTION blend;
  blend.BlendOp = AC_SRC_OVER;
  blend.BlendFlags = 0;
  blend.SourceConstantAlpha = alpha;
  blend.AlphaFormat = AC_SRC_ALPHA;
  AlphaBlend(m_hDC, pos.x, pos.y, width, height, sourceDC, 0, 0, source.cx, source.cy, blend);
  result = pSource->m_pSurface->ReleaseDC(sourceDC);
  ASSERT(result == DD_OK);
  return true;
}

void CKwSurface::SetColourKey(CKwSurface* pTarget, DWORD key) {
  m_dwColourKey = key;
  const bool made = MakeDarkTransparent(pTarget);
  ASSERT(made);
}

void CKwSurface::ClearColourKey() { m_dwColourKey = kNoColourKey; }

void CKwSurface::SetAlpha(BYTE alpha) { m_nAlpha = alpha; }

void CKwSurface::ResetAlpha() { m_nAlpha = 255; }

bool CKwSurface::MakeDarkTransparent(CKwSurface* pTarget) {
  if (pTarget == NULL || pTarget->m_pSurface == NULL) return false;
  IDirectDrawSurface* surface = pTarget->m_pSurface;
  DDSURFACEDESC ddsd;
  ZeroDesc(&ddsd);
  if (surface->Lock(NULL, &ddsd, DDLOCK_WAITNOTBUSY, NULL) != DD_OK) return false;
  // Only 32-bit pixels have an alpha byte: other surfaces are left as they are.
  if (ddsd.ddpfPixelFormat.dwRGBBitCount != 32) {
    surface->Unlock(NULL);
    return false;
  }
  for (DWORD row = 0; row < ddsd.dwHeight; ++row) {
    BYTE* pixel = static_cast<BYTE*>(ddsd.lpSurface) + static_cast<size_t>(row) * ddsd.lPitch;
    for (DWORD column = 0; column < ddsd.dwWidth; ++column, pixel += 4) {
      const bool dark = pixel[0] < 100 && pixel[1] < 100 && pixel[2] < 100;
      pixel[3] = dark ? 0 : 255;
    }
  }
  return surface->Unlock(NULL) == DD_OK;
}

bool CKwSurface::BlendSoftware(CKwSurface* pSource, int x, int y, BYTE alpha) {
  if (pSource == NULL || pSource->m_pSurface == NULL || m_pSurface == NULL) return false;
  DDPIXELFORMAT format;
  memset(&format, 0, sizeof(format));
  format.dwSize = sizeof(format);
  pSource->m_pSurface->GetPixelFormat(&format);
  const DWORD masks[3] = {format.dwRBitMask, format.dwGBitMask, format.dwBBitMask};

  DDSURFACEDESC source;
  ZeroDesc(&source);
  if (pSource->m_pSurface->Lock(NULL, &source, DDLOCK_WAITNOTBUSY, NULL) != DD_OK) return false;
  CRect area(x, y, x + static_cast<int>(source.dwWidth), y + static_cast<int>(source.dwHeight));
  DDSURFACEDESC target;
  ZeroDesc(&target);
  if (m_pSurface->Lock(&area, &target, DDLOCK_WAITNOTBUSY, NULL) != DD_OK) {
    pSource->m_pSurface->Unlock(NULL);
    return false;
  }
  // Only 32-bit pixels on both sides are blended; anything else is left as it is.
  const bool blendable =
      source.ddpfPixelFormat.dwRGBBitCount == 32 && target.ddpfPixelFormat.dwRGBBitCount == 32;
  for (DWORD row = 0; blendable && row < source.dwHeight; ++row) {
    const BYTE* from =
        static_cast<const BYTE*>(source.lpSurface) + static_cast<size_t>(row) * source.lPitch;
    BYTE* to = static_cast<BYTE*>(target.lpSurface) + static_cast<size_t>(row) * target.lPitch;
    for (DWORD column = 0; column < source.dwWidth; ++column, from += 4, to += 4) {
      DWORD s;
      DWORD d;
      memcpy(&s, from, 4);
      memcpy(&d, to, 4);
      if ((s & 0x00FFFFFF) == m_dwColourKey) continue;
      DWORD blended = 0;
      for (DWORD mask : masks) {
        blended |= ((d & mask) + ((alpha * ((s & mask) - (d & mask))) >> 8)) & mask;
      }
      memcpy(to, &blended, 4);
    }
  }
  m_pSurface->Unlock(&area);
  pSource->m_pSurface->Unlock(NULL);
  return blendable;
}

bool CKwSurface::ShowOverlay(CRect dstRect, bool show) {
  HRESULT result = DDERR_INVALIDOBJECT;
  if (m_pSurface != NULL) {
    if (show) {
      DDOVERLAYFX fx;
      memset(&fx, 0, sizeof(fx));
      fx.dwSize = sizeof(fx);
      fx.dckSrcColorkey.dwColorSpaceLowValue = 0;
      fx.dckSrcColorkey.dwColorSpaceHighValue = 0;
      result = m_pSurface->UpdateOverlay(NULL, s_pDDPrimary, &dstRect,
                                         DDOVER_SHOW | DDOVER_KEYSRCOVERRIDE, &fx);
    } else {
      result = m_pSurface->UpdateOverlay(NULL, s_pDDPrimary, NULL, DDOVER_HIDE, NULL);
    }
  }
  ASSERT(result == DD_OK);
  return result == DD_OK;
}

bool CKwSurface::SetOverlayPosition(int x, int y) {
  if (m_pSurface == NULL) return false;
  return m_pSurface->SetOverlayPosition(x, y) == DD_OK;
}
