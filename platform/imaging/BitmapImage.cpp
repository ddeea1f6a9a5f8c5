/*
 * Pixel store for decoded images, offered through IBitmapImage. Create charges the byte count to
 * the picture-memory account before allocating, and gives it back on failure; the destructor frees
 * the block and returns the same count. LockBits and UnlockBits hand out one window into the
 * pixels at a time, only as 32bppARGB and without copying.
 */
#include "imaging/BitmapImage.h"

#include <new>

#include "core/LargeBlocks.h"
#include "imaging/PictureMemory.h"

namespace platform {
namespace {

size_t Bytes(int width, int height) {
  // Widened to size_t before multiplying, so the product is not formed in int: 1000 x 1000 gives
  // 4,000,000.
  return 4 * static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace

BitmapImage* BitmapImage::Create(int width, int height) {
  const size_t bytes = Bytes(width, height);
  if (!TakePictureMemory(bytes)) return nullptr;
  // Left uninitialised: the decoder writes every byte.
  uint8_t* pixels = AllocateLargeBlock(bytes).memory;
  BitmapImage* made = pixels != nullptr ? new (std::nothrow) BitmapImage(width, height, pixels)
                                        : nullptr;
  // Undoes the account charge and the block when either allocation fails.
  if (made == nullptr) {
    FreeLargeBlock(pixels, bytes);
    GivePictureMemory(bytes);
  }
  return made;
}

BitmapImage::BitmapImage(int width, int height, uint8_t* pixels)
    : ComObject<IBitmapImage>(IID_IBitmapImage),
      m_width(width),
      m_height(height),
      m_pixels(pixels) {}

BitmapImage::~BitmapImage() {
  FreeLargeBlock(m_pixels, Bytes(m_width, m_height));
  GivePictureMemory(Bytes(m_width, m_height));
}

HRESULT BitmapImage::GetSize(SIZE* size) {
  if (size == nullptr) return E_POINTER;
  size->cx = m_width;
  size->cy = m_height;
  return S_OK;
}

HRESULT BitmapImage::GetPixelFormatID(PixelFormatID* format) {
  if (format == nullptr) return E_POINTER;
  *format = PixelFormat32bppARGB;
  return S_OK;
}

HRESULT BitmapImage::LockBits(const RECT* rect, UINT flags, PixelFormatID format,
                              BitmapData* lockedData) {
  if (lockedData == nullptr) return E_POINTER;
  if (format != PixelFormat32bppARGB) return E_INVALIDARG;
  // Flags must include read or write, and nothing else.
  if ((flags & ~static_cast<UINT>(ImageLockModeRead | ImageLockModeWrite)) != 0 ||
      (flags & (ImageLockModeRead | ImageLockModeWrite)) == 0) {
    return E_INVALIDARG;
  }
  RECT area{0, 0, m_width, m_height};
  if (rect != nullptr) {
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        rect->right > m_width || rect->bottom > m_height) {
      return E_INVALIDARG;
    }
    area = *rect;
  }
  // A second lock fails until UnlockBits. It is checked only after the arguments pass.
  if (m_locked) return E_FAIL;
  m_locked = true;
  // The window starts at the area's corner but keeps the full-row stride. Width 100 with left 10
  // and top 2 gives offset 840.
  m_lockedScan0 = m_pixels + static_cast<size_t>(area.top) * Stride() + 4 * area.left;
  lockedData->Width = static_cast<UINT>(area.right - area.left);
  lockedData->Height = static_cast<UINT>(area.bottom - area.top);
  lockedData->Stride = static_cast<LONG>(Stride());
  lockedData->PixelFormat = PixelFormat32bppARGB;
  lockedData->Scan0 = m_lockedScan0;
  lockedData->Reserved = 0;
  return S_OK;
}

HRESULT BitmapImage::UnlockBits(const BitmapData* lockedData) {
  if (lockedData == nullptr) return E_POINTER;
  // Unlocking needs the Scan0 that LockBits handed out.
  if (!m_locked || lockedData->Scan0 != m_lockedScan0) return E_INVALIDARG;
  m_locked = false;
  m_lockedScan0 = nullptr;
  return S_OK;
}

}  // namespace platform
