#include "JpegFile.h"

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace demo {

namespace {

constexpr int kChannels = 3;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File Open(const std::filesystem::path& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode));
  if (!file) throw std::runtime_error("cannot open " + path.string());
  return file;
}

}  // namespace

void WriteJpeg(cairo_surface_t* image, const std::filesystem::path& path, int quality) {
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* pixels = cairo_image_surface_get_data(image);

  File file = Open(path, "wb");
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file.get());
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = kChannels;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);

  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * kChannels);
  while (info.next_scanline < info.image_height) {
    const auto* source = reinterpret_cast<const std::uint32_t*>(
        pixels + static_cast<std::ptrdiff_t>(info.next_scanline) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = source[x];
      row[static_cast<std::size_t>(x) * kChannels + 0] = static_cast<JSAMPLE>((pixel >> 16) & 0xFF);
      row[static_cast<std::size_t>(x) * kChannels + 1] = static_cast<JSAMPLE>((pixel >> 8) & 0xFF);
      row[static_cast<std::size_t>(x) * kChannels + 2] = static_cast<JSAMPLE>(pixel & 0xFF);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

Surface ReadJpeg(const std::filesystem::path& path) {
  File file = Open(path, "rb");
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file.get());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);

  const int width = static_cast<int>(info.output_width);
  Surface image = NewImage(width, static_cast<int>(info.output_height));
  const int stride = cairo_image_surface_get_stride(image.get());
  unsigned char* pixels = cairo_image_surface_get_data(image.get());
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * kChannels);
  while (info.output_scanline < info.output_height) {
    auto* target = reinterpret_cast<std::uint32_t*>(
        pixels + static_cast<std::ptrdiff_t>(info.output_scanline) * stride);
    JSAMPROW rows[] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(x) * kChannels;
      target[x] = (std::uint32_t{row[at]} << 16) | (std::uint32_t{row[at + 1]} << 8) | row[at + 2];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  cairo_surface_mark_dirty(image.get());
  return image;
}

}  // namespace demo
