// Feeds arbitrary bytes to the imaging factory as the contents of a .jpg file, opened and
// decoded as the picture constructor does, and checks that a bitmap it makes is within the
// bounds and wholly written (a JPEG arrives with alpha 255 everywhere), and that nothing is
// left alive.
#include <imaging.h>
#include <objbase.h>
#include <stdlib.h>

#include <cstdint>

#include "FuzzFile.h"
#include "imaging/ComObject.h"
#include "imaging/PictureLimits.h"

namespace {

using fuzzing::Check;

const fuzzing::FuzzFile* s_file = nullptr;

void CheckBitmap(IBitmapImage* bitmap) {
  SIZE size{};
  Check(bitmap->GetSize(&size) == S_OK);
  Check(size.cx > 0 && size.cy > 0);
  Check(static_cast<uint64_t>(size.cx) * static_cast<uint64_t>(size.cy) <=
        platform::kMaxPicturePixels);
  BitmapData data{};
  Check(bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data) == S_OK);
  Check(data.Width == static_cast<UINT>(size.cx) && data.Height == static_cast<UINT>(size.cy));
  for (UINT y = 0; y < data.Height; ++y) {
    const auto* row = static_cast<const uint8_t*>(data.Scan0) + y * data.Stride;
    for (UINT x = 0; x < data.Width; ++x) Check(row[4 * x + 3] == 255);
  }
  Check(bitmap->UnlockBits(&data) == S_OK);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const fuzzing::FuzzFile file("picture.jpg");
  s_file = &file;
  if (CoInitializeEx(nullptr, COINIT_MULTITHREADED) != S_OK) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  s_file->Write(data, size);
  IImagingFactory* factory = nullptr;
  Check(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IImagingFactory,
                         reinterpret_cast<void**>(&factory)) == S_OK);
  IImage* image = nullptr;
  if (SUCCEEDED(factory->CreateImageFromFile(s_file->DevicePath().c_str(), &image))) {
    IBitmapImage* bitmap = nullptr;
    if (SUCCEEDED(factory->CreateBitmapFromImage(image, 0, 0, PixelFormat32bppARGB,
                                                 InterpolationHintDefault, &bitmap))) {
      CheckBitmap(bitmap);
      bitmap->Release();
    } else {
      Check(bitmap == nullptr);
    }
    image->Release();
  } else {
    Check(image == nullptr);
  }
  factory->Release();
  Check(platform::LiveComObjectCount() == 0);
  return 0;
}
