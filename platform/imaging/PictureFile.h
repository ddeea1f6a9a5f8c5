#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The bytes of a picture file. The memory is not cleared before the file is read into it.
struct PictureBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};

// The bytes of the regular file at a device path; false when it is missing, no regular
// file, empty, over kMaxPictureFileBytes or unreadable.
bool ReadPictureFile(const std::u16string& devicePath, PictureBytes* bytes);

}  // namespace platform
