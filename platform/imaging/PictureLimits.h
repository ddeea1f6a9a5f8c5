#pragma once
// Bounds that keep a hostile picture file from exhausting memory: a picture over them fails
// to open like a broken file.
#include <cstddef>
#include <cstdint>

namespace platform {

// 16 megapixels: 64 MiB of 32-bit pixels (4000 x 3000 photographs fit).
constexpr uint64_t kMaxPicturePixels = 16ull * 1024 * 1024;
// Far above any JPEG of kMaxPicturePixels.
constexpr size_t kMaxPictureFileBytes = 64u * 1024 * 1024;

}  // namespace platform
