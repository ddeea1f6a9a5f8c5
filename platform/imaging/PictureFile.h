#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The bytes of the regular file at a device path; false when it is missing, no regular
// file, empty, over kMaxPictureFileBytes or unreadable.
bool ReadPictureFile(const std::u16string& devicePath, std::vector<uint8_t>* bytes);

}  // namespace platform
