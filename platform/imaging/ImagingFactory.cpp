#include "imaging/ImagingFactory.h"

#include <new>

#include "imaging/BitmapImage.h"
#include "imaging/ComObject.h"
#include "imaging/JpegDecoder.h"
#include "imaging/JpegImage.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureLimits.h"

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
    std::vector<uint8_t> bytes;
    if (!ReadPictureFile(fileName, &bytes)) return kFileNotFound;
    JpegHeader header;
    if (!ReadJpegHeader(bytes.data(), bytes.size(), &header)) return E_FAIL;
    const uint64_t pixels = static_cast<uint64_t>(header.width) * header.height;
    if (pixels > kMaxPicturePixels) return E_OUTOFMEMORY;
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
    // Only the picture's own size is offered: no scaling.
    if ((width != 0 && width != static_cast<UINT>(header.width)) ||
        (height != 0 && height != static_cast<UINT>(header.height))) {
      return E_NOTIMPL;
    }
    BitmapImage* decoded = BitmapImage::Create(header.width, header.height);
    if (decoded == nullptr) return E_OUTOFMEMORY;
    if (!DecodeJpegToBgra(jpeg->Bytes().data(), jpeg->Bytes().size(), header, decoded->Pixels(),
                          decoded->Stride())) {
      decoded->Release();
      return E_FAIL;
    }
    *bitmap = decoded;
    return S_OK;
  }
};

}  // namespace

IImagingFactory* CreateImagingFactory() { return new (std::nothrow) ImagingFactory(); }

}  // namespace platform
