#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/HandleTable.h"
#include "user/Icons.h"
#include "resource/ResourceTable.h"
#include "user/DisplayScale.h"
#include "winbase.h"
#include "wingdi.h"

namespace platform {
namespace {

// The icon size of a display of scale 1.
constexpr int kIconSize = 32;
// A group: reserved, type and count, a word each; then an entry per image of 14 bytes: width,
// height, colours and reserved (a byte each), planes and bits (a word each), the image's size
// (a double word) and its number (a word).
constexpr size_t kGroupHeader = 6;
constexpr size_t kGroupEntry = 14;
constexpr size_t kBitmapHeader = 40;

struct Icon {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> colours;
  std::vector<bool> opaque;
};

HandleTable<Icon>& Icons() {
  static HandleTable<Icon> s_icons(0x49);
  return s_icons;
}

template <class T>
T Read(std::span<const unsigned char> data, size_t at) {
  T value{};
  if (at + sizeof(T) <= data.size()) std::memcpy(&value, data.data() + at, sizeof(T));
  return value;
}

// The image of an icon resource: a bitmap header (its height counts the mask's rows too),
// the palette, the colour rows and the mask rows (1: transparent), each row from the bottom
// up and padded to a double word.
std::optional<Icon> Decode(std::span<const unsigned char> data) {
  if (data.size() < kBitmapHeader || Read<uint32_t>(data, 0) < kBitmapHeader) return std::nullopt;
  const int32_t width = Read<int32_t>(data, 4);
  const int32_t height = Read<int32_t>(data, 8) / 2;
  const uint16_t bits = Read<uint16_t>(data, 14);
  const uint32_t compression = Read<uint32_t>(data, 16);
  const uint32_t coloursUsed = Read<uint32_t>(data, 32);
  if (width <= 0 || height <= 0 || width > 256 || height > 256 || compression != 0 ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
    return std::nullopt;
  const size_t paletteSize = bits <= 8 ? (coloursUsed ? coloursUsed : 1u << bits) : 0;
  const size_t palette = Read<uint32_t>(data, 0);
  const size_t pixels = palette + paletteSize * 4;
  const size_t rowBytes = (size_t(width) * bits + 31) / 32 * 4;
  const size_t maskRowBytes = (size_t(width) + 31) / 32 * 4;
  const size_t mask = pixels + rowBytes * height;
  if (paletteSize > 256 || mask + maskRowBytes * height > data.size()) return std::nullopt;

  Icon icon;
  icon.width = width;
  icon.height = height;
  for (int y = 0; y < height; ++y) {
    const size_t row = pixels + rowBytes * size_t(height - 1 - y);
    const size_t maskRow = mask + maskRowBytes * size_t(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      uint32_t bgr = 0;
      bool opaque = !(data[maskRow + x / 8] & (0x80 >> (x % 8)));
      if (bits == 24 || bits == 32) {
        const size_t at = row + size_t(x) * (bits / 8);
        bgr = data[at] | data[at + 1] << 8 | data[at + 2] << 16;
        if (bits == 32 && data[at + 3] < 0x80) opaque = false;
      } else {
        const unsigned byte = data[row + size_t(x) * bits / 8];
        const unsigned shift = 8 - bits - (size_t(x) * bits % 8);
        const unsigned index = (byte >> shift) & ((1u << bits) - 1);
        if (index < paletteSize) bgr = Read<uint32_t>(data, palette + index * 4) & 0xFFFFFF;
      }
      icon.colours.push_back(RGB(bgr >> 16 & 0xFF, bgr >> 8 & 0xFF, bgr & 0xFF));
      icon.opaque.push_back(opaque);
    }
  }
  return icon;
}

// The group's image nearest the display's icon size, the deepest of that size; 0 for none.
WORD ChooseImage(std::span<const unsigned char> group) {
  const int wanted = kIconSize * DisplayScale();
  const size_t count = Read<uint16_t>(group, 4);
  WORD best = 0;
  int bestDistance = 0, bestBits = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = kGroupHeader + i * kGroupEntry;
    if (entry + kGroupEntry > group.size()) break;
    const int size = group[entry] ? group[entry] : 256;
    const int bits = Read<uint16_t>(group, entry + 6);
    const int distance = std::abs(size - wanted);
    if (!best || distance < bestDistance || (distance == bestDistance && bits > bestBits)) {
      best = Read<uint16_t>(group, entry + 12);
      bestDistance = distance;
      bestBits = bits;
    }
  }
  return best;
}

}  // namespace

bool IconPixels(HICON handle, int* width, int* height, std::vector<uint32_t>* argb) {
  const std::shared_ptr<Icon> icon = Icons().Get(handle);
  if (!icon) return false;
  *width = icon->width;
  *height = icon->height;
  argb->clear();
  for (size_t i = 0; i < icon->colours.size(); ++i) {
    const COLORREF colour = icon->colours[i];
    argb->push_back(icon->opaque[i] ? 0xFF000000u | uint32_t{GetRValue(colour)} << 16 |
                                          uint32_t{GetGValue(colour)} << 8 | GetBValue(colour)
                                    : 0u);
  }
  return true;
}

}  // namespace platform

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  const HRSRC resource = FindResourceW(instance, name, RT_GROUP_ICON);
  if (!resource) return NULL;
  const HICON icon = platform::LoadShared<HICON>(resource, [&]() -> HICON {
    const WORD image =
        platform::ChooseImage(platform::ResourceData(resource));
    std::optional<platform::Icon> decoded = image ? platform::Decode(platform::FindResourceData(
                                                        instance, MAKEINTRESOURCE(image), RT_ICON))
                                                  : std::nullopt;
    if (!decoded) return NULL;
    return platform::Icons().Add<HICON>(std::make_shared<platform::Icon>(std::move(*decoded)));
  });
  if (!icon) SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return icon;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON handle) {
  const std::shared_ptr<platform::Icon> icon = platform::Icons().Get(handle);
  if (!icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  for (int row = 0; row < icon->height; ++row)
    for (int column = 0; column < icon->width; ++column) {
      const size_t at = size_t(row) * icon->width + column;
      if (icon->opaque[at]) SetPixel(dc, x + column, y + row, icon->colours[at]);
    }
  return TRUE;
}
