#pragma once
// Decoded 32-bit ARGB pixels, rows packed 4 x width bytes apart.
#include <cstddef>
#include <cstdint>

#include "imaging.h"
#include "imaging/ComObject.h"

namespace platform {

class BitmapImage final : public ComObject<IBitmapImage> {
 public:
  // nullptr when the memory cannot be had, or not within the account of PictureMemory.h,
  // which the pixels are taken from while the bitmap lives.
  static BitmapImage* Create(int width, int height);

  uint8_t* Pixels() { return m_pixels; }
  size_t Stride() const { return 4 * static_cast<size_t>(m_width); }

  HRESULT GetSize(SIZE* size) override;
  HRESULT GetPixelFormatID(PixelFormatID* format) override;
  HRESULT LockBits(const RECT* rect, UINT flags, PixelFormatID format,
                   BitmapData* lockedData) override;
  HRESULT UnlockBits(const BitmapData* lockedData) override;

 private:
  BitmapImage(int width, int height, uint8_t* pixels);
  ~BitmapImage() override;

  int m_width;
  int m_height;
  uint8_t* m_pixels;  // a large block of the layer's, 4 x width x height bytes
  bool m_locked = false;
  void* m_lockedScan0 = nullptr;
};

}  // namespace platform
