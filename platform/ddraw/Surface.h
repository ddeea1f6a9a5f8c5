#pragma once
// A DirectDraw surface: pixel memory (the device's framebuffer for the primary surface, its
// own otherwise), a pixman image over it, and the lock and device-context state that keep
// blits away while the program holds the memory.
#include <pixman.h>

#include <cstddef>

#include "core/UnknownObject.h"
#include "ddraw.h"
#include "ddraw/SurfaceFormat.h"
#include "device/Device.h"

namespace platform {

class Surface final : public UnknownObject<IDirectDrawSurface> {
 public:
  enum class Role { Primary, FlipBuffer, Offscreen, Overlay };

  // The primary surface over the device's framebuffer, with a flip buffer when asked.
  static HRESULT CreatePrimary(Device& device, bool withFlipBuffer, Surface** surface);
  // Offscreen or overlay memory of width x height, all black: an offscreen surface's memory is
  // cleared the first time it is read or drawn on, unless the first thing that reaches it is
  // a write-only lock of the whole surface, whose holder writes every pixel (a picture being
  // loaded), so that loading a picture clears nothing it is about to overwrite.
  static HRESULT CreateInMemory(Device& device, Role role, SurfaceFormat format, int width,
                                int height, Surface** surface);

  HRESULT GetSurfaceDesc(LPDDSURFACEDESC desc) override;
  HRESULT GetPixelFormat(LPDDPIXELFORMAT format) override;
  HRESULT GetDC(HDC* dc) override;
  HRESULT ReleaseDC(HDC dc) override;
  HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override;
  HRESULT Unlock(LPRECT rect) override;
  // Copies srcRect of source (inside it; none: all of it) into dstRect (none: all of this
  // surface), stretched or shrunk to fit. A destination that reaches past the surface is
  // drawn as far as it lies on it, each pixel there as the whole stretch has it; one wholly
  // off the surface draws nothing and succeeds; an empty one fails.
  HRESULT Blt(LPRECT dstRect, LPDIRECTDRAWSURFACE source, LPRECT srcRect, DWORD flags,
              LPDDBLTFX fx) override;
  HRESULT Flip(LPDIRECTDRAWSURFACE target, DWORD flags) override;
  HRESULT EnumAttachedSurfaces(LPVOID context, LPDDENUMSURFACESCALLBACK callback) override;
  HRESULT UpdateOverlay(LPRECT srcRect, LPDIRECTDRAWSURFACE destination, LPRECT dstRect,
                        DWORD flags, LPDDOVERLAYFX fx) override;
  HRESULT SetOverlayPosition(LONG x, LONG y) override;

  SurfaceFormat Format() const { return m_format; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Pitch() const { return m_pitch; }
  uint8_t* Pixels() const { return m_pixels; }
  Device& OwnerDevice() const { return m_device; }

 private:
  // ownedBytes: the size of pixels when the surface owns them, 0 for the framebuffer; stale:
  // whether they still hold what an earlier owner left there.
  Surface(Device& device, Role role, SurfaceFormat format, int width, int height, int pitch,
          uint8_t* pixels, size_t ownedBytes, bool stale);
  ~Surface() override;

  bool Busy() const { return m_locked || m_dc != nullptr; }
  RECT Whole() const { return RECT{0, 0, m_width, m_height}; }
  bool Contains(const RECT& rect) const;
  // Copies taken of from into to of this surface (to inside it, taken inside from), scaled
  // to fit; a source that overlaps the destination is read before it is written.
  HRESULT CopyFrom(Surface* from, const RECT& taken, const RECT& to);
  // Copies taken of this surface into to of destination, scaled to fit, from a kept shrink
  // where one may be kept.
  void CopyInto(pixman_image_t* destination, const RECT& taken, const RECT& to);
  // Draws the part shown (inside this surface) of taken of from stretched to to (which
  // reaches past the surface): exactly the pixels the whole stretch has there.
  HRESULT StretchPartly(Surface* from, const RECT& taken, const RECT& to, const RECT& shown);
  void Describe(DDSURFACEDESC* desc) const;
  // The pixels of rect changed: shrinks kept of the earlier pixels are no longer used (the
  // few kept give way to new ones); the primary and visible overlays present what the screen
  // shows of it.
  void Changed(const RECT& rect);
  // Clears stale memory before its first use: all of it, or when everyPixelWritten only the
  // bytes past each row's pixels, which no write of the pixels reaches.
  void ClearIfStale(bool everyPixelWritten);

  Device& m_device;
  Role m_role;
  SurfaceFormat m_format;
  int m_width;
  int m_height;
  int m_pitch;
  uint8_t* m_pixels;
  size_t m_ownedBytes;
  bool m_stale;
  // Which picture this is and how often its pixels changed: what the kept shrinks of it are
  // made from.
  const uint64_t m_picture;
  uint64_t m_version = 0;
  pixman_image_t* m_image = nullptr;
  Surface* m_flipBuffer = nullptr;  // the primary's attached back buffer; one reference
  bool m_locked = false;
  bool m_lockedWhole = false;
  RECT m_lockedRect{};
  DWORD m_lockFlags = 0;
  HDC m_dc = nullptr;
};

}  // namespace platform
