#pragma once
// An opened JPEG file: its bytes and header, decoded when a bitmap is made from it.
#include <cstdint>
#include <vector>

#include "imaging.h"
#include "imaging/ComObject.h"
#include "imaging/JpegDecoder.h"

namespace platform {

class JpegImage final : public ComObject<IImage> {
 public:
  JpegImage(std::vector<uint8_t> bytes, JpegHeader header)
      : ComObject<IImage>(IID_IImage), m_bytes(std::move(bytes)), m_header(header) {}

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  const JpegHeader& Header() const { return m_header; }

 private:
  std::vector<uint8_t> m_bytes;
  JpegHeader m_header;
};

}  // namespace platform
