// The DirectDraw object of the default display: capabilities, cooperation and surfaces.
#include <atomic>
#include <cstring>
#include <new>

#include "core/Clock.h"
#include "core/UnknownObject.h"
#include "ddraw.h"
#include "ddraw/DirectDrawCounts.h"
#include "ddraw/Surface.h"
#include "device/Backends.h"
#include "device/Device.h"

namespace platform {
namespace {

// Raised in the constructor and lowered in the destructor, so LiveDirectDrawCount sees how many
// objects have not had their last Release.
std::atomic<int> s_liveDirectDraws{0};

// The emulated display refreshes 60 times a second.
constexpr Millis kRefreshPeriodsPerSecond = 60;

// Starts with one reference, which DirectDrawCreate hands to its caller; the last Release runs the
// private destructor.
class DirectDraw final : public UnknownObject<IDirectDraw> {
 public:
  explicit DirectDraw(Device& device) : m_device(device) { ++s_liveDirectDraws; }

  // At least one struct is needed, and each one given must have dwSize set to sizeof(DDCAPS);
  // otherwise nothing is written. The driver caps follow the device's abilities, and the emulation
  // caps offer only blits and stretches.
  HRESULT GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps) override {
    if ((driverCaps != nullptr && driverCaps->dwSize != sizeof(DDCAPS)) ||
        (emulationCaps != nullptr && emulationCaps->dwSize != sizeof(DDCAPS)) ||
        (driverCaps == nullptr && emulationCaps == nullptr)) {
      return DDERR_INVALIDPARAMS;
    }
    const DeviceCaps caps = m_device.Caps();
    if (driverCaps != nullptr) {
      // Zeroing the whole struct and then restoring dwSize leaves every field not set below
      // reading as zero.
      std::memset(driverCaps, 0, sizeof(DDCAPS));
      driverCaps->dwSize = sizeof(DDCAPS);
      driverCaps->dwCaps = DDCAPS_BLT | DDCAPS_BLTSTRETCH | (caps.overlay ? DDCAPS_OVERLAY : 0);
      driverCaps->ddsCaps.dwCaps = (caps.backBuffer ? DDSCAPS_BACKBUFFER : 0) |
                                   (caps.flip ? DDSCAPS_FLIP : 0) |
                                   (caps.overlay ? DDSCAPS_OVERLAY : 0);
    }
    if (emulationCaps != nullptr) {
      std::memset(emulationCaps, 0, sizeof(DDCAPS));
      emulationCaps->dwSize = sizeof(DDCAPS);
      emulationCaps->dwCaps = DDCAPS_BLT | DDCAPS_BLTSTRETCH;
    }
    return DD_OK;
  }

  // The window is ignored, and only exactly DDSCL_NORMAL or DDSCL_FULLSCREEN is accepted, with no
  // other flag combined. All it does is record that a level was set, which CreateSurface requires.
  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
    (void)window;
    if (flags != DDSCL_NORMAL && flags != DDSCL_FULLSCREEN) return DDERR_INVALIDPARAMS;
    m_cooperationSet = true;
    return DD_OK;
  }

  HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                        IUnknown* outer) override {
    if (surface == nullptr) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    // The out pointer was cleared above, so every refusal from here on leaves the caller with
    // nullptr.
    if (!m_cooperationSet) return DDERR_NOCOOPERATIVELEVELSET;
    const DWORD caps = (desc->dwFlags & DDSD_CAPS) != 0 ? desc->ddsCaps.dwCaps : 0;
    Surface* made = nullptr;
    HRESULT result = DD_OK;
    // The primary flag wins over the overlay flag, and a description with neither flag, or with no
    // DDSD_CAPS, makes an offscreen surface.
    if ((caps & DDSCAPS_PRIMARYSURFACE) != 0) {
      result = CreatePrimary(*desc, caps, &made);
    } else if ((caps & DDSCAPS_OVERLAY) != 0) {
      result = CreateOffscreen(*desc, Surface::Role::Overlay, &made);
    } else {
      result = CreateOffscreen(*desc, Surface::Role::Offscreen, &made);
    }
    *surface = made;
    return result;
  }

  // Sleeps until the next 1/60 s boundary of Now(), rounded up to a whole millisecond; the event
  // is ignored. For example, at now = 1000: period = 61 and next = (61000 + 59) / 60 = 1017, so it
  // sleeps 17 ms. Because period is greater than now x 60 / 1000, next is always past now, so the
  // sleep is at least 1 ms.
  HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) override {
    (void)event;
    if (flags != DDWAITVB_BLOCKBEGIN) return DDERR_UNSUPPORTED;
    const Millis now = Now();
    const Millis period = now * kRefreshPeriodsPerSecond / 1000 + 1;
    const Millis next = (period * 1000 + kRefreshPeriodsPerSecond - 1) / kRefreshPeriodsPerSecond;
    SleepMs(next - now);
    return DD_OK;
  }

 private:
  ~DirectDraw() override { --s_liveDirectDraws; }

  // A primary takes its size and format from the display, so a request that names any of them is
  // refused. A flip chain needs exactly one back buffer and a device that can flip.
  HRESULT CreatePrimary(const DDSURFACEDESC& desc, DWORD caps, Surface** made) {
    if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT)) != 0) {
      return DDERR_INVALIDPARAMS;
    }
    const bool flipChain = (caps & DDSCAPS_FLIP) != 0;
    if (flipChain) {
      if ((desc.dwFlags & DDSD_BACKBUFFERCOUNT) == 0 || desc.dwBackBufferCount != 1) {
        return DDERR_INVALIDPARAMS;
      }
      if (!m_device.Caps().flip) return DDERR_NOFLIPHW;
    }
    return Surface::CreatePrimary(m_device, flipChain, made);
  }

  // Width and height are both required. The format defaults to the display's, and an overlay may
  // name only that format. Each side must be 1 to 32768, which keeps the casts to int in range.
  HRESULT CreateOffscreen(const DDSURFACEDESC& desc, Surface::Role role, Surface** made) {
    if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) {
      return DDERR_INVALIDPARAMS;
    }
    // Overlays are a display feature: a display without them refuses the request.
    if (role == Surface::Role::Overlay && !m_device.Caps().overlay) return DDERR_INVALIDPARAMS;
    const SurfaceFormat display = DisplaySurfaceFormat(m_device.Format());
    SurfaceFormat format = display;
    if ((desc.dwFlags & DDSD_PIXELFORMAT) != 0) {
      if (!ParseFormat(desc.ddpfPixelFormat, &format)) return DDERR_INVALIDPIXELFORMAT;
      if (role == Surface::Role::Overlay && format != display) return DDERR_INVALIDPIXELFORMAT;
    }
    if (desc.dwWidth == 0 || desc.dwHeight == 0 || desc.dwWidth > 32768 || desc.dwHeight > 32768) {
      return DDERR_INVALIDPARAMS;
    }
    return Surface::CreateInMemory(m_device, role, format, static_cast<int>(desc.dwWidth),
                                   static_cast<int>(desc.dwHeight), made);
  }

  // Held by reference, so the device must outlive this object.
  Device& m_device;
  bool m_cooperationSet = false;
};

}  // namespace

int LiveDirectDrawCount() { return s_liveDirectDraws.load(); }

}  // namespace platform

// Only the default display is served, so any guid is refused, and aggregation is not supported.
// The out pointer is cleared before the other checks, and the new object comes back holding its
// single reference.
HRESULT DirectDrawCreate(GUID* guid, LPDIRECTDRAW* directDraw, IUnknown* outer) {
  if (directDraw == nullptr) return DDERR_INVALIDPARAMS;
  *directDraw = nullptr;
  if (guid != nullptr) return DDERR_INVALIDPARAMS;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  auto* made = new (std::nothrow) platform::DirectDraw(platform::GetDevice());
  if (made == nullptr) return DDERR_OUTOFMEMORY;
  *directDraw = made;
  return DD_OK;
}
