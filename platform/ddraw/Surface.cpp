/*
 * Implements DirectDraw surfaces over pixel memory: the primary wraps the device's framebuffer,
 * while flip buffers, offscreen surfaces and overlays each own a large block, and every surface
 * views its pixels through a pixman image. Lock/Unlock, GetDC/ReleaseDC, Blt and Flip write those
 * pixels, then Changed or Flip bumps the version and presents the affected screen area for the
 * primary or a visible overlay. Offscreen memory may start uncleared (stale) until its first use,
 * when ClearIfStale zeroes it unless that use writes every pixel. Blts reach CopyPixels through
 * CopyFrom and CopyInto, and offscreen sources go through the shrink cache keyed by picture
 * identity and version, which the destructor empties for the surface.
 */
#include "ddraw/Surface.h"

#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include "core/LargeBlocks.h"
#include "ddraw/DirectDrawCounts.h"
#include "ddraw/Overlays.h"
#include "ddraw/PixelCopy.h"
#include "ddraw/ShrinkCache.h"
#include "gdi/MemoryDC.h"
#include "winrect.h"

namespace platform {
namespace {

// Counts surfaces constructed and not yet destroyed, including those whose pixman image failed,
// since the destructor always decrements it.
std::atomic<int> s_liveSurfaces{0};
// Each constructor takes the next value, so the first surface gets 1 and no surface gets 0, the
// value the shrink cache never keeps.
std::atomic<uint64_t> s_pictures{0};
// Set once a primary is fully made and cleared by its destructor, so a second CreatePrimary fails
// while one lives.
bool s_primaryExists = false;

// Rows start on 32-byte boundaries, as display memory rows do; the pitch may therefore
// exceed width x bytes per pixel.
constexpr int kRowAlignment = 32;
// Video memory of the emulated display: no one surface takes more.
constexpr uint64_t kMaxSurfaceBytes = 256ull * 1024 * 1024;

// IntersectRect reports an empty intersection as no overlap, so rectangles that only share an edge
// do not count as overlapping.
bool RectsOverlap(const RECT& a, const RECT& b) {
  RECT common;
  return IntersectRect(&common, &a, &b) != FALSE;
}

}  // namespace

int LiveSurfaceCount() { return s_liveSurfaces.load(); }

// The flip buffer is made first; if the primary then fails, both are released and nothing stays
// recorded. The primary owns no bytes (ownedBytes 0), so its destructor never frees the
// framebuffer.
HRESULT Surface::CreatePrimary(Device& device, bool withFlipBuffer, Surface** surface) {
  *surface = nullptr;
  if (s_primaryExists) return DDERR_PRIMARYSURFACEALREADYEXISTS;
  const SurfaceFormat format = DisplaySurfaceFormat(device.Format());
  Surface* flipBuffer = nullptr;
  if (withFlipBuffer) {
    const HRESULT made = CreateInMemory(device, Role::FlipBuffer, format, device.Width(),
                                        device.Height(), &flipBuffer);
    if (made != DD_OK) return made;
  }
  Surface* primary =
      new (std::nothrow) Surface(device, Role::Primary, format, device.Width(), device.Height(),
                                 device.Pitch(), device.Pixels(), 0, false);
  if (primary == nullptr || primary->m_image == nullptr) {
    if (primary != nullptr) primary->Release();
    if (flipBuffer != nullptr) flipBuffer->Release();
    return DDERR_OUTOFMEMORY;
  }
  primary->m_flipBuffer = flipBuffer;
  s_primaryExists = true;
  *surface = primary;
  return DD_OK;
}

// Pitch rounds each row up to 32 bytes: width 100 at 3 bytes per pixel gives 300 bytes, so pitch
// 320, and height 200 needs 64000 bytes.
HRESULT Surface::CreateInMemory(Device& device, Role role, SurfaceFormat format, int width,
                                int height, Surface** surface) {
  *surface = nullptr;
  if (width <= 0 || height <= 0) return DDERR_INVALIDPARAMS;
  const uint64_t rowBytes = static_cast<uint64_t>(width) * SurfaceBytesPerPixel(format);
  const uint64_t pitch = (rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
  // Checked in 64 bits before narrowing to size_t, so a huge width times height cannot wrap; 8192
  // x 8192 at 4 bytes is exactly 256 MiB and is allowed.
  if (pitch * static_cast<uint64_t>(height) > kMaxSurfaceBytes) return DDERR_OUTOFMEMORY;
  const size_t bytes = static_cast<size_t>(pitch * static_cast<uint64_t>(height));
  const LargeBlock block = AllocateLargeBlock(bytes);
  if (block.memory == nullptr) return DDERR_OUTOFMEMORY;
  // Flip buffers and overlays are cleared now: what shows them reads their memory directly.
  bool stale = !block.zeroed;
  // Only offscreen surfaces keep unzeroed memory, marked stale for ClearIfStale to clear on first
  // use.
  if (stale && role != Role::Offscreen) {
    std::memset(block.memory, 0, bytes);
    stale = false;
  }
  Surface* made = new (std::nothrow) Surface(device, role, format, width, height,
                                             static_cast<int>(pitch), block.memory, bytes, stale);
  // The object was never made, so the block is freed here; once it exists, its destructor frees
  // the block through m_ownedBytes.
  if (made == nullptr) {
    FreeLargeBlock(block.memory, bytes);
    return DDERR_OUTOFMEMORY;
  }
  if (made->m_image == nullptr) {
    made->Release();
    return DDERR_OUTOFMEMORY;
  }
  // Joins the overlays only after the surface is fully made.
  if (role == Role::Overlay) AddOverlay(made, device);
  *surface = made;
  return DD_OK;
}

// m_image may be null if pixman fails; each creator checks it and releases the surface.
Surface::Surface(Device& device, Role role, SurfaceFormat format, int width, int height, int pitch,
                 uint8_t* pixels, size_t ownedBytes, bool stale)
    : m_device(device),
      m_role(role),
      m_format(format),
      m_width(width),
      m_height(height),
      m_pitch(pitch),
      m_pixels(pixels),
      m_ownedBytes(ownedBytes),
      m_stale(stale),
      m_picture(++s_pictures) {
  m_image = pixman_image_create_bits(PixmanFormat(format), width, height,
                                     reinterpret_cast<uint32_t*>(pixels), pitch);
  ++s_liveSurfaces;
}

// A primary releases the flip buffer reference it took in CreatePrimary; the block is freed after
// the pixman image that views it is unreferenced.
Surface::~Surface() {
  ForgetShrinks(m_picture);
  if (m_role == Role::Overlay) RemoveOverlay(this);
  if (m_dc != nullptr) DeleteMemoryDC(m_dc);
  if (m_flipBuffer != nullptr) m_flipBuffer->Release();
  if (m_role == Role::Primary) s_primaryExists = false;
  if (m_image != nullptr) pixman_image_unref(m_image);
  if (m_ownedBytes > 0) FreeLargeBlock(m_pixels, m_ownedBytes);
  --s_liveSurfaces;
}

// Requires a non-empty rectangle inside the surface: on 640 x 480, {0,0,640,480} passes and
// {600,0,641,10} fails.
bool Surface::Contains(const RECT& rect) const {
  return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
         rect.right <= m_width && rect.bottom <= m_height;
}

// A primary advertises flipping with one back buffer only when it has a flip buffer.
void Surface::Describe(DDSURFACEDESC* desc) const {
  std::memset(desc, 0, sizeof(*desc));
  desc->dwSize = sizeof(DDSURFACEDESC);
  desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
  desc->dwWidth = static_cast<DWORD>(m_width);
  desc->dwHeight = static_cast<DWORD>(m_height);
  desc->lPitch = m_pitch;
  desc->lXPitch = SurfaceBytesPerPixel(m_format);
  desc->ddpfPixelFormat = DescribeFormat(m_format);
  switch (m_role) {
    case Role::Primary:
      desc->ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
      if (m_flipBuffer != nullptr) {
        desc->ddsCaps.dwCaps |= DDSCAPS_FLIP;
        desc->dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc->dwBackBufferCount = 1;
      }
      break;
    case Role::FlipBuffer:
      desc->ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP;
      break;
    case Role::Offscreen:
      desc->ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
      break;
    case Role::Overlay:
      desc->ddsCaps.dwCaps = DDSCAPS_OVERLAY;
      break;
  }
}

// When every pixel will be written, only each row's padding is cleared: width 100 at 3 bytes with
// pitch 320 clears 20 bytes from offset 300 in every row. The version is bumped because the
// contents change.
void Surface::ClearIfStale(bool everyPixelWritten) {
  if (!m_stale) return;
  m_stale = false;
  ++m_version;
  if (!everyPixelWritten) {
    std::memset(m_pixels, 0, static_cast<size_t>(m_pitch) * m_height);
    return;
  }
  const size_t rowBytes = static_cast<size_t>(m_width) * SurfaceBytesPerPixel(m_format);
  if (rowBytes == static_cast<size_t>(m_pitch)) return;
  for (int y = 0; y < m_height; ++y) {
    std::memset(m_pixels + static_cast<size_t>(y) * m_pitch + rowBytes, 0, m_pitch - rowBytes);
  }
}

// The new version keeps older kept shrinks from matching. The primary presents just the rectangle,
// a visible overlay presents its whole screen rectangle, and other surfaces present nothing.
void Surface::Changed(const RECT& rect) {
  ++m_version;
  if (m_role == Role::Primary) {
    m_device.Present(rect);
    return;
  }
  RECT shown;
  if (m_role == Role::Overlay && VisibleOverlayRect(this, &shown)) m_device.Present(shown);
}

HRESULT Surface::GetSurfaceDesc(LPDDSURFACEDESC desc) {
  if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
  Describe(desc);
  return DD_OK;
}

HRESULT Surface::GetPixelFormat(LPDDPIXELFORMAT format) {
  if (format == nullptr || format->dwSize != sizeof(DDPIXELFORMAT)) return DDERR_INVALIDPARAMS;
  *format = DescribeFormat(m_format);
  return DD_OK;
}

// One DC at a time, never while locked; the memory is fully cleared because GDI may draw anywhere.
// ReleaseDC then reports the whole surface changed.
HRESULT Surface::GetDC(HDC* dc) {
  if (dc == nullptr) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  if (m_dc != nullptr) return DDERR_DCALREADYCREATED;
  if (m_locked) return DDERR_SURFACEBUSY;
  ClearIfStale(false);
  PixelBuffer buffer;
  buffer.pixels = m_pixels;
  buffer.width = m_width;
  buffer.height = m_height;
  buffer.pitch = m_pitch;
  buffer.format = GdiFormat(m_format);
  HDC made = CreateMemoryDC(buffer, POINT{0, 0}, Whole());
  if (made == nullptr) return DDERR_GENERIC;
  m_dc = made;
  *dc = made;
  return DD_OK;
}

HRESULT Surface::ReleaseDC(HDC dc) {
  if (m_dc == nullptr) return DDERR_NODC;
  if (dc != m_dc) return DDERR_INVALIDPARAMS;
  DeleteMemoryDC(m_dc);
  m_dc = nullptr;
  Changed(Whole());
  return DD_OK;
}

// Only a write-only lock of the whole surface skips clearing stale memory.
HRESULT Surface::Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) {
  (void)event;
  if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
  const RECT area = rect != nullptr ? *rect : Whole();
  if (!Contains(area)) return DDERR_INVALIDRECT;
  // Busy only because the program holds the memory: waiting could never end, so
  // DDLOCK_WAITNOTBUSY does not wait for it.
  if (Busy()) return DDERR_SURFACEBUSY;
  const RECT whole = Whole();
  ClearIfStale((flags & DDLOCK_WRITEONLY) != 0 && EqualRect(&area, &whole) != FALSE);
  m_locked = true;
  m_lockedWhole = rect == nullptr;
  m_lockedRect = area;
  m_lockFlags = flags;
  Describe(desc);
  desc->dwFlags |= DDSD_LPSURFACE;
  // Points at the rectangle's first pixel: top 10, left 4, pitch 320 and 3 bytes per pixel give
  // offset 3212.
  desc->lpSurface = m_pixels + static_cast<size_t>(area.top) * m_pitch +
                    static_cast<size_t>(area.left) * SurfaceBytesPerPixel(m_format);
  return DD_OK;
}

HRESULT Surface::Unlock(LPRECT rect) {
  if (!m_locked) return DDERR_NOTLOCKED;
  // The rectangle given must equal the locked one, or be null.
  if (rect != nullptr && !EqualRect(rect, &m_lockedRect)) return DDERR_INVALIDRECT;
  m_locked = false;
  // A read-only lock reports no change, so nothing is presented and the version stays.
  if ((m_lockFlags & DDLOCK_READONLY) == 0) Changed(m_lockedRect);
  return DD_OK;
}

HRESULT Surface::Blt(LPRECT dstRect, LPDIRECTDRAWSURFACE source, LPRECT srcRect, DWORD flags,
                     LPDDBLTFX fx) {
  // Only a SRCCOPY raster op and the wait flag are accepted.
  if ((flags & ~static_cast<DWORD>(DDBLT_ROP | DDBLT_WAITNOTBUSY)) != 0) return DDERR_UNSUPPORTED;
  if ((flags & DDBLT_ROP) != 0) {
    if (fx == nullptr || fx->dwSize != sizeof(DDBLTFX)) return DDERR_INVALIDPARAMS;
    if (fx->dwROP != SRCCOPY) return DDERR_NORASTEROPHW;
  }
  auto* from = dynamic_cast<Surface*>(source);
  if (from == nullptr) return DDERR_INVALIDPARAMS;
  const RECT to = dstRect != nullptr ? *dstRect : Whole();
  const RECT taken = srcRect != nullptr ? *srcRect : from->Whole();
  // The destination may reach beyond this surface, but the source rectangle must lie inside its
  // surface.
  if (to.left >= to.right || to.top >= to.bottom || !from->Contains(taken))
    return DDERR_INVALIDRECT;
  if (Busy() || from->Busy()) return DDERR_SURFACEBUSY;
  const RECT whole = Whole();
  RECT shown;
  // Nothing of a destination wholly off the surface would show: there is nothing to draw.
  if (IntersectRect(&shown, &to, &whole) == FALSE) return DD_OK;
  from->ClearIfStale(false);
  // The destination counts as fully written only when its visible part covers the whole surface.
  ClearIfStale(EqualRect(&shown, &whole) != FALSE);
  const int64_t width = int64_t{to.right} - to.left;
  const int64_t height = int64_t{to.bottom} - to.top;
  HRESULT copied = DD_OK;
  // Three cases: wholly visible; clipped but unscaled, copying only the matching source part;
  // clipped and scaled. Example: to {-10,0,90,50} with taken {0,0,100,50} on 640 x 480 gives shown
  // {0,0,90,50} and part {10,0,100,50}.
  if (EqualRect(&shown, &to) != FALSE) {
    copied = CopyFrom(from, taken, to);
  } else if (width == taken.right - taken.left && height == taken.bottom - taken.top) {
    // Unscaled, the part that shows comes from the same part of the source.
    const RECT part{taken.left + (shown.left - to.left), taken.top + (shown.top - to.top),
                    taken.left + (shown.right - to.left), taken.top + (shown.bottom - to.top)};
    copied = CopyFrom(from, part, shown);
  } else {
    copied = StretchPartly(from, taken, to, shown);
  }
  if (copied != DD_OK) return copied;
  // Only the visible part is reported changed.
  Changed(shown);
  return DD_OK;
}

// The temporary copy's rows round up to 4 bytes for pixman: width 5 at 3 bytes takes 15 bytes, so
// pitch 16.
HRESULT Surface::CopyFrom(Surface* from, const RECT& taken, const RECT& to) {
  if (from == this && RectsOverlap(to, taken)) {
    // A copy of the source first, so that the copy does not read what it has just written.
    const int width = taken.right - taken.left;
    const int height = taken.bottom - taken.top;
    const int bytesPerPixel = SurfaceBytesPerPixel(m_format);
    const int pitch = (width * bytesPerPixel + 3) / 4 * 4;
    std::vector<uint8_t> copy(static_cast<size_t>(pitch) * height);
    for (int row = 0; row < height; ++row) {
      std::memcpy(copy.data() + static_cast<size_t>(row) * pitch,
                  m_pixels + static_cast<size_t>(taken.top + row) * m_pitch +
                      static_cast<size_t>(taken.left) * bytesPerPixel,
                  static_cast<size_t>(width) * bytesPerPixel);
    }
    // The image views the vector's memory and is unreferenced before the vector is destroyed on
    // return.
    pixman_image_t* image = pixman_image_create_bits(
        PixmanFormat(m_format), width, height, reinterpret_cast<uint32_t*>(copy.data()), pitch);
    if (image == nullptr) return DDERR_OUTOFMEMORY;
    CopyPixels(m_image, to, image, RECT{0, 0, width, height});
    pixman_image_unref(image);
  } else {
    // Otherwise the source copies itself, so an offscreen source may use its kept shrinks.
    from->CopyInto(m_image, taken, to);
  }
  return DD_OK;
}

// The key carries m_version, so after any Changed, ClearIfStale or Flip the old kept shrinks no
// longer match.
void Surface::CopyInto(pixman_image_t* destination, const RECT& taken, const RECT& to) {
  if (m_role == Role::Offscreen) {
    // Only an offscreen surface's pixels change through this surface alone (the others are
    // shown and drawn on by the device and its windows), so only its shrinks may be kept.
    CopyPixelsKept(destination, to, ShrinkSource{m_image, m_picture, m_version, taken});
  } else {
    CopyPixels(destination, to, m_image, taken);
  }
}

HRESULT Surface::StretchPartly(Surface* from, const RECT& taken, const RECT& to,
                               const RECT& shown) {
  // Scaled, the part that shows is cut from the whole stretch, so that each of its pixels is
  // the one the whole stretch has there, whatever the filter weighs around it.
  // The whole stretch takes no more memory than a surface may.
  const int64_t wide = int64_t{to.right} - to.left;
  const int64_t high = int64_t{to.bottom} - to.top;
  // At 4 bytes per pixel this allows at most 67108864 pixels.
  if (static_cast<uint64_t>(wide) * static_cast<uint64_t>(high) >
      kMaxSurfaceBytes / SurfaceBytesPerPixel(m_format))
    return DDERR_OUTOFMEMORY;
  const int width = static_cast<int>(wide);
  const int height = static_cast<int>(high);
  pixman_image_t* stretch =
      pixman_image_create_bits_no_clear(PixmanFormat(m_format), width, height, nullptr, 0);
  if (stretch == nullptr) return DDERR_OUTOFMEMORY;
  from->CopyInto(stretch, taken, RECT{0, 0, width, height});
  CopyPixels(m_image, shown, stretch,
             RECT{shown.left - to.left, shown.top - to.top, shown.right - to.left,
                  shown.bottom - to.top});
  pixman_image_unref(stretch);
  return DD_OK;
}

HRESULT Surface::Flip(LPDIRECTDRAWSURFACE target, DWORD flags) {
  // Only the wait flag is accepted, and the target must be null or this primary's own flip buffer.
  if ((flags & ~static_cast<DWORD>(DDFLIP_WAITNOTBUSY)) != 0) return DDERR_INVALIDPARAMS;
  if (m_role != Role::Primary || m_flipBuffer == nullptr) return DDERR_NOTFLIPPABLE;
  if (target != nullptr && target != m_flipBuffer) return DDERR_INVALIDPARAMS;
  if (Busy() || m_flipBuffer->Busy()) return DDERR_SURFACEBUSY;
  // The framebuffer stays where it is, so the two buffers trade their pixels: the back
  // buffer then holds the frame that was shown, as after a real flip.
  const size_t rowBytes = static_cast<size_t>(m_width) * SurfaceBytesPerPixel(m_format);
  std::vector<uint8_t> row(rowBytes);
  for (int y = 0; y < m_height; ++y) {
    uint8_t* front = m_pixels + static_cast<size_t>(y) * m_pitch;
    uint8_t* back = m_flipBuffer->m_pixels + static_cast<size_t>(y) * m_flipBuffer->m_pitch;
    std::memcpy(row.data(), front, rowBytes);
    std::memcpy(front, back, rowBytes);
    std::memcpy(back, row.data(), rowBytes);
  }
  ++m_version;
  ++m_flipBuffer->m_version;
  m_device.Present(Whole());
  return DD_OK;
}

// The flip buffer is the only attached surface; it is AddRef'd before the callback, whose return
// value is ignored.
HRESULT Surface::EnumAttachedSurfaces(LPVOID context, LPDDENUMSURFACESCALLBACK callback) {
  if (callback == nullptr) return DDERR_INVALIDPARAMS;
  if (m_flipBuffer != nullptr) {
    DDSURFACEDESC desc;
    m_flipBuffer->Describe(&desc);
    m_flipBuffer->AddRef();
    callback(m_flipBuffer, &desc, context);
  }
  return DD_OK;
}

// Exactly one of hide and show must be given. Rectangles default to the whole overlay and the
// whole screen, and a colour key is passed only with DDOVER_KEYSRCOVERRIDE, as a pointer into fx.
HRESULT Surface::UpdateOverlay(LPRECT srcRect, LPDIRECTDRAWSURFACE destination, LPRECT dstRect,
                               DWORD flags, LPDDOVERLAYFX fx) {
  if (m_role != Role::Overlay) return DDERR_NOTAOVERLAYSURFACE;
  auto* screen = dynamic_cast<Surface*>(destination);
  if (screen == nullptr || screen->m_role != Role::Primary) return DDERR_INVALIDPARAMS;
  const DWORD known = DDOVER_HIDE | DDOVER_SHOW | DDOVER_KEYSRCOVERRIDE;
  if ((flags & ~known) != 0) return DDERR_UNSUPPORTED;
  if ((flags & DDOVER_HIDE) != 0) {
    if ((flags & DDOVER_SHOW) != 0) return DDERR_INVALIDPARAMS;
    HideOverlay(this);
    return DD_OK;
  }
  if ((flags & DDOVER_SHOW) == 0) return DDERR_INVALIDPARAMS;
  const RECT from = srcRect != nullptr ? *srcRect : Whole();
  const RECT to = dstRect != nullptr ? *dstRect : screen->Whole();
  if (!Contains(from) || !screen->Contains(to)) return DDERR_INVALIDRECT;
  const DDCOLORKEY* key = nullptr;
  if ((flags & DDOVER_KEYSRCOVERRIDE) != 0) {
    if (fx == nullptr || fx->dwSize != sizeof(DDOVERLAYFX)) return DDERR_INVALIDPARAMS;
    key = &fx->dckSrcColorkey;
  }
  ShowOverlay(this, from, to, key);
  return DD_OK;
}

// Passes on MoveOverlay's result, including the errors for an overlay never shown or now hidden.
HRESULT Surface::SetOverlayPosition(LONG x, LONG y) {
  if (m_role != Role::Overlay) return DDERR_NOTAOVERLAYSURFACE;
  return MoveOverlay(this, x, y);
}

}  // namespace platform
