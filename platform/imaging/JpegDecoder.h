#pragma once
// JPEG through libjpeg-turbo, decoded straight into 32-bit BGRA with alpha 255, within the
// bounds of PictureLimits.h.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

struct JpegHeader {
  int width = 0;  // the picture's own size
  int height = 0;
  int scale = 1;  // it decodes at 1/scale of its size, within kMaxPicturePixels
  int decodedWidth = 0;
  int decodedHeight = 0;
};

// Reads the header of the JPEG data and chooses the scale it decodes at; false when it is no
// JPEG, its header is broken, its colour space cannot be turned into BGRA, it is over the
// bounds at every scale, or its data is too short for the picture it declares.
bool ReadJpegHeader(const uint8_t* data, size_t size, JpegHeader* header);

// The memory for the decoded picture, asked for once the data has been found to hold it as
// far as that can be known before decoding: the first of header.decodedHeight rows of
// 4 x header.decodedWidth bytes, with the distance between rows set in *stride; nullptr when
// there is no memory.
using JpegPixels = std::function<uint8_t*(size_t* stride)>;

// Decodes the whole picture at header's scale into the memory that pixels gives; false when
// the data is broken, cut short or over the bounds, or when there is no memory.
bool DecodeJpegToBgra(const uint8_t* data, size_t size, const JpegHeader& header,
                      const JpegPixels& pixels);

}  // namespace platform
