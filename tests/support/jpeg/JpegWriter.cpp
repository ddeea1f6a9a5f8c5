#include "support/jpeg/JpegWriter.h"

// jpeglib.h takes FILE as declared.
#include <cstdio>

#include <jpeglib.h>

#include <cstdlib>
#include <vector>

namespace testing_support {
namespace {

// fullChroma: every component sampled at every pixel (4:4:4); otherwise libjpeg's default
// sampling (4:2:0).
std::string Encode(int width, int height, const std::function<uint32_t(int, int)>& colour,
                   bool grayscale, int quality, bool fullChroma) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = grayscale ? 1 : 3;
  info.in_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (fullChroma) {
    for (int c = 0; c < info.num_components; ++c) {
      info.comp_info[c].h_samp_factor = 1;
      info.comp_info[c].v_samp_factor = 1;
    }
  }
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(width) * info.input_components);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = colour(x, y);
      if (grayscale) {
        row[x] = static_cast<unsigned char>(rgb & 0xFF);
      } else {
        row[3 * x] = static_cast<unsigned char>(rgb >> 16);
        row[3 * x + 1] = static_cast<unsigned char>(rgb >> 8);
        row[3 * x + 2] = static_cast<unsigned char>(rgb);
      }
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  free(buffer);
  return bytes;
}

}  // namespace

std::string EncodeJpeg(int width, int height, const std::function<uint32_t(int, int)>& colour,
                       bool grayscale) {
  return Encode(width, height, colour, grayscale, 100, true);
}

std::string EncodeCameraJpeg(int width, int height,
                             const std::function<uint32_t(int, int)>& colour) {
  return Encode(width, height, colour, false, 85, false);
}

std::string WithFrameSize(std::string jpeg, int width, int height) {
  // Baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
  for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF &&
        static_cast<unsigned char>(jpeg[i + 1]) == 0xC0) {
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height & 0xFF);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width & 0xFF);
      break;
    }
  }
  return jpeg;
}

}  // namespace testing_support
