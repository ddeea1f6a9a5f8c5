#pragma once
// JPEG files for tests and benchmarks, made with libjpeg.
#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

// colour(x, y) gives 0x00RRGGBB. Quality 100 with 4:4:4 sampling keeps flat areas within a
// few steps of their colour.
std::string EncodeJpeg(int width, int height, const std::function<uint32_t(int, int)>& colour,
                       bool grayscale = false);

// A picture of one colour, 0x00RRGGBB.
inline std::string FlatJpeg(int width, int height, uint32_t colour) {
  return EncodeJpeg(width, height, [colour](int, int) { return colour; });
}

// Compressed as cameras save photographs: quality 85, colour at half resolution (4:2:0).
std::string EncodeCameraJpeg(int width, int height,
                             const std::function<uint32_t(int, int)>& colour);

// The same bytes with the frame header's size changed (the pixel data left as it is).
std::string WithFrameSize(std::string jpeg, int width, int height);

}  // namespace testing_support
