/*
 * Keeps a registry of overlay surfaces and paints the visible ones over the screen each time the
 * device presents. AddOverlay registers a hidden entry and installs CompositeAll as the device's
 * present filter; ShowOverlay, HideOverlay and MoveOverlay change an entry's state and rectangles
 * under the registry mutex, then ask the device to present the changed area once the lock is
 * released. CompositeAll paints visible overlays in the order they were added, scaling by nearest
 * pixel and skipping colour-keyed pixels. RemoveOverlay drops the entry, and when none are left it
 * takes the filter off the device if that device is still the current one.
 */
#include "ddraw/Overlays.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "ddraw/Surface.h"
#include "device/Backends.h"
#include "winrect.h"

namespace platform {
namespace {

// everShown stays true once the overlay has been shown, so MoveOverlay can tell a never-shown
// overlay from one that has been hidden. The key counts only while keyed is set.
struct Overlay {
  Surface* surface = nullptr;
  bool everShown = false;
  bool visible = false;
  RECT srcRect{};
  RECT dstRect{};
  bool keyed = false;
  DDCOLORKEY key{};
};

struct Registry {
  std::mutex mutex;
  std::vector<Overlay> overlays;  // in the order they were made: later ones lie on top
  // The device whose present filter is CompositeAll, or null when no filter is installed.
  Device* filteredDevice = nullptr;
};

Registry& State() {
  static Registry registry;
  return registry;
}

// A linear search. The pointer it returns is valid only while the mutex is held, because push_back
// and erase_if move the entries.
Overlay* Find(Registry& registry, Surface* surface) {
  for (Overlay& overlay : registry.overlays) {
    if (overlay.surface == surface) return &overlay;
  }
  return nullptr;
}

// A 16-bit pixel is returned whole; a 32-bit pixel has its top byte cleared, so only its colour
// bits reach key tests and the screen.
uint32_t ReadPixel(const uint8_t* row, int x, int bytesPerPixel) {
  if (bytesPerPixel == 2) {
    uint16_t value;
    std::memcpy(&value, row + 2 * x, 2);
    return value;
  }
  uint32_t value;
  std::memcpy(&value, row + 4 * x, 4);
  return value & 0x00FFFFFF;
}

void WritePixel(uint8_t* row, int x, int bytesPerPixel, uint32_t value) {
  if (bytesPerPixel == 2) {
    const uint16_t narrow = static_cast<uint16_t>(value);
    std::memcpy(row + 2 * x, &narrow, 2);
  } else {
    std::memcpy(row + 4 * x, &value, 4);
  }
}

// A colour key covers the pixels whose every channel lies between the low and the high
// value's channel.
bool InKey(uint32_t value, const DDCOLORKEY& key, SurfaceFormat format) {
  // Masked values are compared without shifting, which works because the key's values go through
  // the same mask. For example, with mask 0x00FF0000, 0x120000 lies between 0x100000 and 0x200000.
  const DDPIXELFORMAT described = DescribeFormat(format);
  for (DWORD mask : {described.dwRBitMask, described.dwGBitMask, described.dwBBitMask}) {
    const uint32_t channel = value & mask;
    if (channel < (key.dwColorSpaceLowValue & mask) ||
        channel > (key.dwColorSpaceHighValue & mask)) {
      return false;
    }
  }
  return true;
}

// Only the part of the destination inside area is painted, and each screen pixel takes its nearest
// source pixel. For example, with a 100-row source and a 50-row destination, the screen row 10
// below dstRect.top reads source row srcRect.top + 20. The 64-bit products keep large rectangles
// from overflowing, and the screen is written with the overlay's own bytes per pixel.
void Composite(const Overlay& overlay, uint8_t* screen, int pitch, const RECT& area) {
  RECT target;
  if (!IntersectRect(&target, &overlay.dstRect, &area)) return;
  const Surface& surface = *overlay.surface;
  const int bytesPerPixel = SurfaceBytesPerPixel(surface.Format());
  const int srcWidth = overlay.srcRect.right - overlay.srcRect.left;
  const int srcHeight = overlay.srcRect.bottom - overlay.srcRect.top;
  const int dstWidth = overlay.dstRect.right - overlay.dstRect.left;
  const int dstHeight = overlay.dstRect.bottom - overlay.dstRect.top;
  for (int y = target.top; y < target.bottom; ++y) {
    const int sy =
        overlay.srcRect.top +
        static_cast<int>(static_cast<int64_t>(y - overlay.dstRect.top) * srcHeight / dstHeight);
    const uint8_t* source = surface.Pixels() + static_cast<size_t>(sy) * surface.Pitch();
    uint8_t* row = screen + static_cast<size_t>(y) * pitch;
    for (int x = target.left; x < target.right; ++x) {
      const int sx =
          overlay.srcRect.left +
          static_cast<int>(static_cast<int64_t>(x - overlay.dstRect.left) * srcWidth / dstWidth);
      const uint32_t value = ReadPixel(source, sx, bytesPerPixel);
      // A keyed pixel is skipped, so the screen's own pixel shows through.
      if (overlay.keyed && InKey(value, overlay.key, surface.Format())) continue;
      WritePixel(row, x, bytesPerPixel, value);
    }
  }
}

// Runs as the device's present filter, under the registry mutex; overlays added later are painted
// last, so they lie on top.
void CompositeAll(uint8_t* screen, int pitch, const RECT& area) {
  Registry& registry = State();
  std::lock_guard<std::mutex> lock(registry.mutex);
  for (const Overlay& overlay : registry.overlays) {
    if (overlay.visible) Composite(overlay, screen, pitch, area);
  }
}

void PresentArea(Device& device, const RECT& area) {
  if (!IsRectEmpty(&area)) device.Present(area);
}

}  // namespace

// The new entry starts hidden. The filter is installed only when this device is not already the
// one being filtered.
void AddOverlay(Surface* overlay, Device& device) {
  Registry& registry = State();
  std::lock_guard<std::mutex> lock(registry.mutex);
  Overlay added;
  added.surface = overlay;
  registry.overlays.push_back(added);
  if (registry.filteredDevice != &device) {
    device.SetPresentFilter(CompositeAll);
    registry.filteredDevice = &device;
  }
}

void RemoveOverlay(Surface* overlay) {
  // Hiding first repaints the overlay's area without it. This call comes before the lock is taken,
  // because HideOverlay locks the same mutex, and std::mutex cannot be locked twice by one thread.
  HideOverlay(overlay);
  Registry& registry = State();
  std::lock_guard<std::mutex> lock(registry.mutex);
  std::erase_if(registry.overlays,
                [overlay](const Overlay& entry) { return entry.surface == overlay; });
  if (registry.overlays.empty() && registry.filteredDevice != nullptr) {
    if (HasDevice() && &GetDevice() == registry.filteredDevice) {
      registry.filteredDevice->SetPresentFilter(nullptr);
    }
    registry.filteredDevice = nullptr;
  }
}

// An unknown surface is ignored. The repainted area covers the new destination and, if the overlay
// was already visible, its old one too. The present happens after the lock is released, so that a
// present running CompositeAll can take the mutex.
void ShowOverlay(Surface* overlay, const RECT& srcRect, const RECT& dstRect,
                 const DDCOLORKEY* sourceKey) {
  Registry& registry = State();
  RECT changed = dstRect;
  Device* device = nullptr;
  {
    std::lock_guard<std::mutex> lock(registry.mutex);
    Overlay* entry = Find(registry, overlay);
    if (entry == nullptr) return;
    if (entry->visible) UnionRect(&changed, &changed, &entry->dstRect);
    entry->everShown = true;
    entry->visible = true;
    entry->srcRect = srcRect;
    entry->dstRect = dstRect;
    entry->keyed = sourceKey != nullptr;
    if (sourceKey != nullptr) entry->key = *sourceKey;
    device = &overlay->OwnerDevice();
  }
  if (device != nullptr) PresentArea(*device, changed);
}

// Does nothing for an unknown or already hidden overlay; otherwise it repaints the area the
// overlay covered.
void HideOverlay(Surface* overlay) {
  Registry& registry = State();
  RECT changed{};
  Device* device = nullptr;
  {
    std::lock_guard<std::mutex> lock(registry.mutex);
    Overlay* entry = Find(registry, overlay);
    if (entry == nullptr || !entry->visible) return;
    entry->visible = false;
    changed = entry->dstRect;
    device = &overlay->OwnerDevice();
  }
  if (device != nullptr) PresentArea(*device, changed);
}

// Keeps the overlay's size and moves its top-left corner to (x, y). For example, a destination of
// {10, 10, 110, 60} moved to (0, 0) becomes {0, 0, 100, 50}. The new rectangle must lie within the
// device, and the area repainted covers both the old and the new positions.
HRESULT MoveOverlay(Surface* overlay, LONG x, LONG y) {
  Registry& registry = State();
  RECT changed{};
  Device* device = nullptr;
  {
    std::lock_guard<std::mutex> lock(registry.mutex);
    Overlay* entry = Find(registry, overlay);
    if (entry == nullptr) return DDERR_NOTAOVERLAYSURFACE;
    if (!entry->everShown) return DDERR_NOOVERLAYDEST;
    if (!entry->visible) return DDERR_OVERLAYNOTVISIBLE;
    device = &overlay->OwnerDevice();
    RECT moved = entry->dstRect;
    OffsetRect(&moved, x - moved.left, y - moved.top);
    if (device == nullptr || moved.left < 0 || moved.top < 0 || moved.right > device->Width() ||
        moved.bottom > device->Height()) {
      return DDERR_INVALIDPOSITION;
    }
    UnionRect(&changed, &entry->dstRect, &moved);
    entry->dstRect = moved;
  }
  PresentArea(*device, changed);
  return DD_OK;
}

// Copies the rectangle under the lock, and leaves dstRect untouched when the overlay is unknown or
// hidden.
bool VisibleOverlayRect(Surface* overlay, RECT* dstRect) {
  Registry& registry = State();
  std::lock_guard<std::mutex> lock(registry.mutex);
  const Overlay* entry = Find(registry, overlay);
  if (entry == nullptr || !entry->visible) return false;
  *dstRect = entry->dstRect;
  return true;
}

}  // namespace platform
