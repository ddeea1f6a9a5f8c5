#include "ddraw/ShrinkCache.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>

#include "ddraw/PixelCopy.h"
#include "winrect.h"

namespace platform {
namespace {

// A shrink that reads more than this many source pixels for each pixel it draws is worth
// keeping: the copy of a kept one reads one.
constexpr int64_t kPixelsWorthKeeping = 4;
// Shrinks seen once and waiting to come again, and shrinks kept: the done picture and its
// step need two, and a list's other steps pass through the seen ones without staying.
constexpr size_t kSeenShrinks = 4;
constexpr size_t kKeptShrinks = 2;

struct Key {
  uint64_t picture = 0;  // 0: an empty place
  uint64_t version = 0;
  RECT rect{};
  int width = 0;
  int height = 0;
  pixman_format_code_t format{};

  bool operator==(const Key& other) const {
    return picture == other.picture && version == other.version &&
           EqualRect(&rect, &other.rect) != FALSE && width == other.width &&
           height == other.height && format == other.format;
  }
};

struct Kept {
  Key key;
  std::unique_ptr<uint32_t[]> pixels;
  pixman_image_t* image = nullptr;

  void Clear() {
    if (image != nullptr) pixman_image_unref(image);
    image = nullptr;
    pixels.reset();
    key = Key{};
  }
};

// Both lists most recent first.
struct Cache {
  std::mutex mutex;
  std::array<Key, kSeenShrinks> seen;
  std::array<Kept, kKeptShrinks> kept;
};

Cache& TheCache() {
  static Cache* cache = new Cache;
  return *cache;
}

// Moves list[index] to the front, the ones before it one place back.
template <class List>
void ToFront(List& list, size_t index) {
  for (size_t i = index; i > 0; --i) std::swap(list[i], list[i - 1]);
}

// A shrink of key's size and format, made from source, or an empty one without memory.
Kept Make(const Key& key, const ShrinkSource& source) {
  Kept made;
  const int bytesPerPixel = PIXMAN_FORMAT_BPP(key.format) / 8;
  const int stride = (key.width * bytesPerPixel + 3) / 4 * 4;
  made.pixels.reset(new (std::nothrow) uint32_t[static_cast<size_t>(stride / 4) * key.height]);
  if (made.pixels == nullptr) return made;
  made.image =
      pixman_image_create_bits(key.format, key.width, key.height, made.pixels.get(), stride);
  if (made.image == nullptr) {
    made.pixels.reset();
    return made;
  }
  CopyPixels(made.image, RECT{0, 0, key.width, key.height}, source.image, source.rect);
  made.key = key;
  return made;
}

// Copies a kept shrink, made at the rectangle's size, into it.
void CopyWhole(pixman_image_t* destination, const RECT& dstRect, const Kept& kept) {
  CopyPixels(destination, dstRect, kept.image, RECT{0, 0, kept.key.width, kept.key.height});
}

}  // namespace

void CopyPixelsKept(pixman_image_t* destination, const RECT& dstRect, const ShrinkSource& source) {
  Key key;
  key.picture = source.picture;
  key.version = source.version;
  key.rect = source.rect;
  key.width = dstRect.right - dstRect.left;
  key.height = dstRect.bottom - dstRect.top;
  key.format = pixman_image_get_format(destination);
  const int64_t read = static_cast<int64_t>(source.rect.right - source.rect.left) *
                       (source.rect.bottom - source.rect.top);
  if (source.picture == 0 || read <= kPixelsWorthKeeping * key.width * key.height) {
    CopyPixels(destination, dstRect, source.image, source.rect);
    return;
  }
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  for (size_t i = 0; i < kKeptShrinks; ++i) {
    if (cache.kept[i].image == nullptr || !(cache.kept[i].key == key)) continue;
    ToFront(cache.kept, i);
    CopyWhole(destination, dstRect, cache.kept[0]);
    return;
  }
  for (size_t i = 0; i < kSeenShrinks; ++i) {
    if (!(cache.seen[i] == key)) continue;
    // Seen before: kept from now on, in place of the one used longest ago.
    Kept made = Make(key, source);
    if (made.image == nullptr) break;
    cache.seen[i] = Key{};
    cache.kept[kKeptShrinks - 1].Clear();
    cache.kept[kKeptShrinks - 1] = std::move(made);
    ToFront(cache.kept, kKeptShrinks - 1);
    CopyWhole(destination, dstRect, cache.kept[0]);
    return;
  }
  cache.seen[kSeenShrinks - 1] = key;
  ToFront(cache.seen, kSeenShrinks - 1);
  CopyPixels(destination, dstRect, source.image, source.rect);
}

void ForgetShrinks(uint64_t picture) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  for (Key& key : cache.seen) {
    if (key.picture == picture) key = Key{};
  }
  for (Kept& kept : cache.kept) {
    if (kept.key.picture == picture) kept.Clear();
  }
}

int KeptShrinkCount() {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  int count = 0;
  for (const Kept& kept : cache.kept) count += kept.image != nullptr ? 1 : 0;
  return count;
}

}  // namespace platform
