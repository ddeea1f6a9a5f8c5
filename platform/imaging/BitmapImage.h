#pragma once
// Decoded 32-bit ARGB pixels, rows packed 4 x width bytes apart.
#include <cstdint>
#include <memory>

#include "imaging.h"
#include "imaging/BitmapMemory.h"
#include "imaging/ComObject.h"

namespace platform {

class BitmapImage final : public ComObject<IBitmapImage> {
 public:
  // nullptr when the memory cannot be had.
  static BitmapImage* Create(int width, int height);

  uint8_t* Pixels() { return m_pixels.memory.get(); }
  size_t Stride() const { return 4 * static_cast<size_t>(m_width); }

  HRESULT GetSize(SIZE* size) override;
  HRESULT GetPixelFormatID(PixelFormatID* format) override;
  HRESULT LockBits(const RECT* rect, UINT flags, PixelFormatID format,
                   BitmapData* lockedData) override;
  HRESULT UnlockBits(const BitmapData* lockedData) override;

 private:
  BitmapImage(int width, int height, BitmapBlock pixels);
  ~BitmapImage() override;

  int m_width;
  int m_height;
  BitmapBlock m_pixels;
  bool m_locked = false;
  void* m_lockedScan0 = nullptr;
};

}  // namespace platform
