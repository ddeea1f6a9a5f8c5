#pragma once
// The imaging component: a factory that opens picture files and decodes them into bitmaps
// whose pixels can be locked and read.
#include "objbase.h"

typedef INT PixelFormatID;
// 32 bits a pixel, the word 0xAARRGGBB: bytes blue, green, red, alpha in memory.
#define PixelFormat32bppARGB ((PixelFormatID)0x26200A)

enum InterpolationHint {
  InterpolationHintDefault = 0,
};

enum ImageLockMode {
  ImageLockModeRead = 0x1,
  ImageLockModeWrite = 0x2,
};

struct BitmapData {
  UINT Width;
  UINT Height;
  LONG Stride;  // bytes from one row to the next
  PixelFormatID PixelFormat;
  void* Scan0;  // the first byte of the first row
  UINT_PTR Reserved;
};

inline constexpr CLSID CLSID_ImagingFactory = {
    0x327ABDA8, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr IID IID_IImagingFactory = {
    0x327ABDA7, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr IID IID_IImage = {
    0x327ABDA9, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr IID IID_IBitmapImage = {
    0x327ABDAA, 0x072B, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// A picture file that opened and whose header was understood; decoded on demand.
struct IImage : public IUnknown {};

// Decoded pixels.
struct IBitmapImage : public IUnknown {
  virtual HRESULT GetSize(SIZE* size) = 0;
  virtual HRESULT GetPixelFormatID(PixelFormatID* format) = 0;
  // rect NULL: the whole bitmap. One lock at a time.
  virtual HRESULT LockBits(const RECT* rect, UINT flags, PixelFormatID format,
                           BitmapData* lockedData) = 0;
  virtual HRESULT UnlockBits(const BitmapData* lockedData) = 0;
};

struct IImagingFactory : public IUnknown {
  // Fails for a missing, empty or unreadable file, one that is no picture, and a picture
  // over the component's size limit.
  virtual HRESULT CreateImageFromFile(const WCHAR* fileName, IImage** image) = 0;
  // width and height 0: the image's own size. Fails when the picture data is broken or cut.
  virtual HRESULT CreateBitmapFromImage(IImage* image, UINT width, UINT height,
                                        PixelFormatID format, InterpolationHint hints,
                                        IBitmapImage** bitmap) = 0;
};
