#pragma once
// JPEG through libjpeg-turbo, decoded straight into 32-bit BGRA with alpha 255.
#include <cstddef>
#include <cstdint>

namespace platform {

struct JpegHeader {
  int width = 0;
  int height = 0;
};

// Reads the header of the JPEG data; false when it is no JPEG, its header is broken, or
// its colour space cannot be turned into BGRA.
bool ReadJpegHeader(const uint8_t* data, size_t size, JpegHeader* header);

// Decodes the whole picture into rows stride bytes apart (stride >= 4 x width); false when
// the data is broken or cut short. pixels holds header.height rows.
bool DecodeJpegToBgra(const uint8_t* data, size_t size, const JpegHeader& header, uint8_t* pixels,
                      size_t stride);

}  // namespace platform
