#pragma once
// The overlays of the display: where each is shown, with which source colour key, and their
// compositing over the framebuffer's pixels on their way to the screen.
#include "ddraw.h"
#include "device/Device.h"

namespace platform {

class Surface;

// An overlay surface joins when it is made and leaves (hidden) when it is freed; while any
// exists, the device's present filter composites the visible ones.
void AddOverlay(Surface* overlay, Device& device);
void RemoveOverlay(Surface* overlay);

// srcRect inside the overlay, dstRect inside the screen; a key makes the overlay's pixels
// within it transparent.
void ShowOverlay(Surface* overlay, const RECT& srcRect, const RECT& dstRect,
                 const DDCOLORKEY* sourceKey);
void HideOverlay(Surface* overlay);
// DDERR_NOOVERLAYDEST before the overlay was first shown, DDERR_OVERLAYNOTVISIBLE while it
// is hidden, DDERR_INVALIDPOSITION when it would leave the screen.
HRESULT MoveOverlay(Surface* overlay, LONG x, LONG y);
// The screen rectangle a visible overlay covers.
bool VisibleOverlayRect(Surface* overlay, RECT* dstRect);

}  // namespace platform
