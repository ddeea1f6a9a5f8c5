#include <algorithm>
#include <cstring>

#include "resource/ResourceTable.h"
#include "winbase.h"

namespace {

// A block holds the strings of 16 consecutive numbers, each as its length and its
// characters (not terminated); block n + 1 holds the numbers 16n to 16n + 15.
constexpr UINT kStringsPerBlock = 16;

// The string's characters in the block, or false when the block does not hold it.
bool FindInBlock(std::span<const unsigned char> block, UINT index, const unsigned char** text,
                 WORD* length) {
  size_t at = 0;
  for (UINT i = 0;; ++i) {
    if (at + 2 > block.size()) return false;
    WORD count;
    std::memcpy(&count, block.data() + at, 2);
    at += 2;
    if (at + size_t{count} * 2 > block.size()) return false;
    if (i == index) {
      *text = block.data() + at;
      *length = count;
      return true;
    }
    at += size_t{count} * 2;
  }
}

}  // namespace

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto block =
      platform::FindResourceData(instance, MAKEINTRESOURCE(id / kStringsPerBlock + 1), RT_STRING);
  const unsigned char* text = nullptr;
  WORD length = 0;
  if (block.empty() || !FindInBlock(block, id % kStringsPerBlock, &text, &length) || length == 0) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  if (maxCount == 0) {
    // The compiler aligns every resource's data, and a block's characters start at even
    // offsets.
    const WCHAR* pointer = reinterpret_cast<const WCHAR*>(text);
    std::memcpy(buffer, &pointer, sizeof pointer);
    return length;
  }
  const int copied = std::min<int>(length, maxCount - 1);
  std::memcpy(buffer, text, size_t(copied) * 2);
  buffer[copied] = 0;
  return copied;
}
