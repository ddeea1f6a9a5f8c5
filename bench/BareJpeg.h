#pragma once
// The anchors' own work, done bare: a file read whole with the system's calls, and a JPEG
// decoded by libjpeg-turbo straight into 32-bit BGRA, with its defaults.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace bench {

struct FileBytes {
  std::unique_ptr<uint8_t[]> data;  // not cleared before the file is read into it
  size_t size = 0;
};

// The whole file; false when it cannot be read.
bool ReadBare(const std::filesystem::path& path, FileBytes* bytes);
// The picture's width and height from its header; false for no JPEG.
bool JpegSize(const FileBytes& bytes, int* width, int* height);
// Decodes the picture into pixels, rows stride bytes apart; false when it fails.
bool DecodeBare(const FileBytes& bytes, uint8_t* pixels, size_t stride);

}  // namespace bench
