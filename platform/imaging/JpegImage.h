#pragma once
// An opened JPEG file: its bytes and header, decoded when a bitmap is made from it, or with
// its bitmap decoded ahead, which the first bitmap made from it takes.
#include <cstddef>
#include <cstdint>

#include "imaging.h"
#include "imaging/BitmapImage.h"
#include "imaging/ComObject.h"
#include "imaging/JpegDecoder.h"
#include "imaging/PictureFile.h"

namespace platform {

class JpegImage final : public ComObject<IImage> {
 public:
  JpegImage(PictureBytes bytes, JpegHeader header, BitmapImage* decoded = nullptr)
      : ComObject<IImage>(IID_IImage),
        m_bytes(std::move(bytes)),
        m_header(header),
        m_decoded(decoded) {}
  ~JpegImage() override {
    if (m_decoded != nullptr) m_decoded->Release();
  }

  const uint8_t* Data() const { return m_bytes.data.get(); }
  size_t Size() const { return m_bytes.size; }
  const JpegHeader& Header() const { return m_header; }
  // The bitmap decoded ahead, the caller's reference from now on; nullptr when there is none
  // (any longer).
  BitmapImage* TakeDecoded() {
    BitmapImage* decoded = m_decoded;
    m_decoded = nullptr;
    return decoded;
  }

 private:
  PictureBytes m_bytes;
  JpegHeader m_header;
  BitmapImage* m_decoded;
};

}  // namespace platform
