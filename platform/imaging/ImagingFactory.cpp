#include "imaging/ImagingFactory.h"

#include <new>

#include "imaging/BitmapImage.h"
#include "imaging/ComObject.h"
#include "imaging/DecodeAhead.h"
#include "imaging/JpegDecoder.h"
#include "imaging/JpegImage.h"
#include "imaging/PictureFile.h"

namespace platform {
namespace {

constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x80070002);

class ImagingFactory final : public ComObject<IImagingFactory> {
 public:
  ImagingFactory() : ComObject<IImagingFactory>(IID_IImagingFactory) {}

  HRESULT CreateImageFromFile(const WCHAR* fileName, IImage** image) override {
    if (image == nullptr) return E_POINTER;
    *image = nullptr;
    if (fileName == nullptr) return E_POINTER;
    DecodedAhead ahead;
    if (AskForPicture(fileName, &ahead)) {
      JpegImage* opened =
          new (std::nothrow) JpegImage(std::move(ahead.bytes), ahead.header, ahead.bitmap);
      if (opened == nullptr) {
        ahead.bitmap->Release();
        return E_OUTOFMEMORY;
      }
      *image = opened;
      return S_OK;
    }
    PictureBytes bytes;
    if (!ReadPictureFile(fileName, &bytes)) return kFileNotFound;
    JpegHeader header;
    if (!ReadJpegHeader(bytes.data.get(), bytes.size, &header)) return E_FAIL;
    JpegImage* opened = new (std::nothrow) JpegImage(std::move(bytes), header);
    if (opened == nullptr) return E_OUTOFMEMORY;
    *image = opened;
    return S_OK;
  }

  HRESULT CreateBitmapFromImage(IImage* image, UINT width, UINT height, PixelFormatID format,
                                InterpolationHint hints, IBitmapImage** bitmap) override {
    (void)hints;
    if (bitmap == nullptr) return E_POINTER;
    *bitmap = nullptr;
    auto* jpeg = dynamic_cast<JpegImage*>(image);
    if (jpeg == nullptr) return E_INVALIDARG;
    if (format != PixelFormat32bppARGB) return E_INVALIDARG;
    const JpegHeader& header = jpeg->Header();
    // Only the size the picture decodes at is offered: its own, or over the pixel limit the
    // fraction of it that the decoder chose.
    if ((width != 0 && width != static_cast<UINT>(header.decodedWidth)) ||
        (height != 0 && height != static_cast<UINT>(header.decodedHeight))) {
      return E_NOTIMPL;
    }
    BitmapImage* decoded = jpeg->TakeDecoded();
    if (decoded != nullptr) {
      *bitmap = decoded;
      return S_OK;
    }
    bool outOfMemory = false;
    const bool ok = DecodeJpegToBgra(
        jpeg->Data(), jpeg->Size(), header, [&](size_t* stride) -> uint8_t* {
          decoded = BitmapImage::Create(header.decodedWidth, header.decodedHeight);
          outOfMemory = decoded == nullptr;
          if (outOfMemory) return nullptr;
          *stride = decoded->Stride();
          return decoded->Pixels();
        });
    if (!ok) {
      if (decoded != nullptr) decoded->Release();
      return outOfMemory ? E_OUTOFMEMORY : E_FAIL;
    }
    *bitmap = decoded;
    return S_OK;
  }
};

}  // namespace

IImagingFactory* CreateImagingFactory() { return new (std::nothrow) ImagingFactory(); }

}  // namespace platform
