#pragma once
// An opened JPEG file: its bytes and header, decoded when a bitmap is made from it.
#include <cstddef>
#include <cstdint>

#include "imaging.h"
#include "imaging/ComObject.h"
#include "imaging/JpegDecoder.h"
#include "imaging/PictureFile.h"

namespace platform {

class JpegImage final : public ComObject<IImage> {
 public:
  JpegImage(PictureBytes bytes, JpegHeader header)
      : ComObject<IImage>(IID_IImage), m_bytes(std::move(bytes)), m_header(header) {}

  const uint8_t* Data() const { return m_bytes.data.get(); }
  size_t Size() const { return m_bytes.size; }
  const JpegHeader& Header() const { return m_header; }

 private:
  PictureBytes m_bytes;
  JpegHeader m_header;
};

}  // namespace platform
