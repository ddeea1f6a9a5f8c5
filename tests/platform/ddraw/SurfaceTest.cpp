/*
 * Checks the DirectDraw surfaces that the platform layer provides. It covers capabilities that
 * follow the display's flip and overlay settings, a primary surface that locks straight onto the
 * device framebuffer, a flip chain with one back buffer, offscreen surfaces in the display depth
 * or 32-bit ARGB, and the requests that are refused. Large freed surfaces hand their memory to the
 * next surface of their size, so later tests check that this memory reads black and that row
 * padding is cleared. Locks and device contexts exclude each other. The platform counters of live
 * surfaces and DirectDraw objects show which references free what.
 */
#include <wingdi.h>

#include <cstring>
#include <functional>
#include <vector>

#include "device/Backends.h"
#include "support/DirectDrawFixture.h"

namespace {

using testing_support::Display;

class SurfaceTest : public testing_support::DirectDrawFixture {};

// Each case reopens the display: the driver caps report a back buffer together with either
// flipping or overlays, as the display allows, and the emulation caps stay empty.
TEST_F(SurfaceTest, CapabilitiesAreTheDevicesOwn) {
  struct Case {
    bool flip;
    bool overlay;
    DWORD expected;
  };
  for (const Case& c : {Case{true, false, DDSCAPS_BACKBUFFER | DDSCAPS_FLIP},
                        Case{false, true, DDSCAPS_BACKBUFFER | DDSCAPS_OVERLAY}}) {
    Display display;
    display.flip = c.flip;
    display.overlay = c.overlay;
    Reopen(display);
    DDCAPS driver{};
    DDCAPS emulation{};
    driver.dwSize = sizeof(driver);
    emulation.dwSize = sizeof(emulation);
    ASSERT_EQ(DD_OK, m_dd->GetCaps(&driver, &emulation));
    EXPECT_EQ(c.expected, driver.ddsCaps.dwCaps);
    EXPECT_EQ(0u, emulation.ddsCaps.dwCaps);
  }
  // A DDCAPS whose dwSize is zero is refused.
  DDCAPS unsized{};
  EXPECT_EQ(DDERR_INVALIDPARAMS, m_dd->GetCaps(&unsized, nullptr));
}

TEST_F(SurfaceTest, PrimarySurfaceIsTheScreenInItsDepth) {
  for (int depth : {32, 16}) {
    Display display;
    display.bitsPerPixel = depth;
    Reopen(display);
    IDirectDrawSurface* primary = Primary();
    ASSERT_NE(nullptr, primary);
    DDSURFACEDESC desc = Desc();
    ASSERT_EQ(DD_OK, primary->GetSurfaceDesc(&desc));
    EXPECT_EQ(108u, desc.dwSize);
    EXPECT_EQ(8u, desc.dwWidth);
    EXPECT_EQ(6u, desc.dwHeight);
    EXPECT_EQ(static_cast<DWORD>(depth), desc.ddpfPixelFormat.dwRGBBitCount);
    // The surface's pitch is the device's own pitch.
    EXPECT_EQ(platform::GetDevice().Pitch(), desc.lPitch);
    EXPECT_EQ(static_cast<DWORD>(DDSCAPS_PRIMARYSURFACE), desc.ddsCaps.dwCaps);
    // One primary surface at a time.
    IDirectDrawSurface* second = nullptr;
    DDSURFACEDESC again = Desc();
    again.dwFlags = DDSD_CAPS;
    again.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    // A second primary is refused while the first lives, and the out pointer is cleared.
    EXPECT_EQ(DDERR_PRIMARYSURFACEALREADYEXISTS, Create(again, &second));
    EXPECT_EQ(nullptr, second);
    // The lock hands out the framebuffer itself.
    DDSURFACEDESC locked = Desc();
    ASSERT_EQ(DD_OK, primary->Lock(nullptr, &locked, DDLOCK_WAITNOTBUSY, nullptr));
    // The lock returns the device's pixel pointer itself, not a copy.
    EXPECT_EQ(platform::GetDevice().Pixels(), locked.lpSurface);
    ASSERT_EQ(DD_OK, primary->Unlock(nullptr));
    // Only the primary is alive, and its Release returns 0, so the next depth starts from no
    // surfaces.
    EXPECT_EQ(1, platform::LiveSurfaceCount());
    EXPECT_EQ(0u, primary->Release());
  }
}

// Callback for EnumAttachedSurfaces: it appends each surface and its caps to the vector passed as
// context and returns DDENUMRET_OK so the enumeration goes on.
HRESULT CALLBACK Collect(IDirectDrawSurface* surface, DDSURFACEDESC* desc, void* context) {
  auto* found = static_cast<std::vector<std::pair<IDirectDrawSurface*, DWORD>>*>(context);
  found->push_back({surface, desc->ddsCaps.dwCaps});
  return DDENUMRET_OK;
}

TEST_F(SurfaceTest, FlipChainHasOneAttachedBackBuffer) {
  // The flip chain is asked for after setting full-screen cooperation.
  ASSERT_EQ(DD_OK, m_dd->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN));
  DDSURFACEDESC desc = Desc();
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP;
  desc.dwBackBufferCount = 1;
  IDirectDrawSurface* primary = nullptr;
  ASSERT_EQ(DD_OK, Create(desc, &primary));
  std::vector<std::pair<IDirectDrawSurface*, DWORD>> attached;
  ASSERT_EQ(DD_OK, primary->EnumAttachedSurfaces(&attached, Collect));
  ASSERT_EQ(1u, attached.size());
  EXPECT_EQ(static_cast<DWORD>(DDSCAPS_BACKBUFFER | DDSCAPS_FLIP), attached[0].second);
  // The primary and its back buffer.
  EXPECT_EQ(2, platform::LiveSurfaceCount());
  // The enumeration's reference is the caller's; the primary frees the chain.
  attached[0].first->Release();
  // Releasing the enumerated back buffer leaves both surfaces alive; the primary's Release frees
  // them together.
  EXPECT_EQ(2, platform::LiveSurfaceCount());
  primary->Release();
  EXPECT_EQ(0, platform::LiveSurfaceCount());

  // A display without flipping refuses the same flip-chain request.
  Display onlyBlit;
  onlyBlit.flip = false;
  Reopen(onlyBlit);
  EXPECT_EQ(DDERR_NOFLIPHW, Create(desc, &primary));
}

// Plain surfaces follow the display depth, while the ARGB ones stay 32-bit with alpha in the top
// byte and red below it; a pitch of at least 20 is 5 pixels of 4 bytes.
TEST_F(SurfaceTest, OffscreenSurfacesOfEachFormat) {
  for (int depth : {32, 16}) {
    Display display;
    display.bitsPerPixel = depth;
    Reopen(display);
    IDirectDrawSurface* plain = Offscreen(5, 3);
    IDirectDrawSurface* argb = Offscreen(5, 3, true);
    ASSERT_NE(nullptr, plain);
    ASSERT_NE(nullptr, argb);
    DDPIXELFORMAT format{};
    format.dwSize = sizeof(format);
    ASSERT_EQ(DD_OK, plain->GetPixelFormat(&format));
    EXPECT_EQ(static_cast<DWORD>(depth), format.dwRGBBitCount);
    ASSERT_EQ(DD_OK, argb->GetPixelFormat(&format));
    EXPECT_EQ(32u, format.dwRGBBitCount);
    EXPECT_EQ(0xFF000000u, format.dwRGBAlphaBitMask);
    EXPECT_EQ(0x00FF0000u, format.dwRBitMask);
    DDSURFACEDESC desc = Desc();
    ASSERT_EQ(DD_OK, argb->GetSurfaceDesc(&desc));
    EXPECT_EQ(5u, desc.dwWidth);
    EXPECT_EQ(3u, desc.dwHeight);
    EXPECT_GE(desc.lPitch, 20);
    // New surfaces are black.
    EXPECT_EQ(std::vector<uint32_t>(15, 0), Read(plain));
    plain->Release();
    argb->Release();
  }
}

TEST_F(SurfaceTest, RefusedRequests) {
  // The out pointer starts non-null, so the check below proves that a failed Create writes
  // nullptr.
  IDirectDrawSurface* surface = reinterpret_cast<IDirectDrawSurface*>(1);
  DDSURFACEDESC sized = Desc();
  sized.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
  sized.dwWidth = 4;
  sized.dwHeight = 4;

  DDSURFACEDESC wrongSize = sized;
  wrongSize.dwSize = 100;
  // A dwSize of 100 is refused here.
  EXPECT_EQ(DDERR_INVALIDPARAMS, Create(wrongSize, &surface));
  EXPECT_EQ(nullptr, surface);
  DDSURFACEDESC empty = sized;
  empty.dwWidth = 0;
  // Zero width.
  EXPECT_EQ(DDERR_INVALIDPARAMS, Create(empty, &surface));
  DDSURFACEDESC odd = sized;
  odd.dwFlags |= DDSD_PIXELFORMAT;
  odd.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  odd.ddpfPixelFormat.dwFlags = DDPF_RGB;
  odd.ddpfPixelFormat.dwRGBBitCount = 24;
  // A 24-bit RGB format is refused.
  EXPECT_EQ(DDERR_INVALIDPIXELFORMAT, Create(odd, &surface));
  DDSURFACEDESC overlay = sized;
  overlay.dwFlags |= DDSD_CAPS;
  overlay.ddsCaps.dwCaps = DDSCAPS_OVERLAY;
  // An overlay request is refused here, while the overlay test, which opens its display with
  // overlay set, gets one.
  EXPECT_EQ(DDERR_INVALIDPARAMS, Create(overlay, &surface));

  IDirectDraw* fresh = nullptr;
  ASSERT_EQ(DD_OK, DirectDrawCreate(nullptr, &fresh, nullptr));
  // A new DirectDraw object with no cooperative level cannot make surfaces, and the 0x80 flag is
  // refused.
  EXPECT_EQ(DDERR_NOCOOPERATIVELEVELSET, fresh->CreateSurface(&sized, &surface, nullptr));
  EXPECT_EQ(DDERR_INVALIDPARAMS, fresh->SetCooperativeLevel(nullptr, 0x80));
  // Two objects: the fixture's m_dd and fresh.
  EXPECT_EQ(2, platform::LiveDirectDrawCount());
  fresh->Release();
  EXPECT_EQ(0, platform::LiveSurfaceCount());
}

// Large enough to be a block of memory of its own, which a freed surface hands on to the
// next surface of its size; 1001 pixels wide, so that each row ends in bytes past its pixels.
constexpr int kLargeWidth = 1001;
// 1001 x 600 pixels of 4 bytes each: 4004 bytes a row before any padding.
constexpr int kLargeHeight = 600;

// Where a surface's pixels are, seen through a lock that writes nothing.
const void* PixelsOf(IDirectDrawSurface* surface) {
  // The lock is released at once; the pointer is only compared, never read through.
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  EXPECT_EQ(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAITNOTBUSY, nullptr));
  EXPECT_EQ(DD_OK, surface->Unlock(nullptr));
  return desc.lpSurface;
}

TEST_F(SurfaceTest, MemoryThatAFreedSurfaceLeftReadsBlack) {
  struct Case {
    const char* firstUse;
    // What it does first with the new surface; the pixels it then expects.
    std::function<std::vector<uint32_t>(IDirectDrawSurface*)> use;
  };
  const std::vector<uint32_t> black(static_cast<size_t>(kLargeWidth) * kLargeHeight, 0);
  const Case cases[] = {
      {"a lock", [&](IDirectDrawSurface*) { return black; }},
      {"a device context",
       [&](IDirectDrawSurface* surface) {
         HDC dc = nullptr;
         EXPECT_EQ(DD_OK, surface->GetDC(&dc));
         EXPECT_EQ(DD_OK, surface->ReleaseDC(dc));
         return black;
       }},
      {"a blit from it",
       [&](IDirectDrawSurface* surface) {
         // Shrinking the whole large surface into 10 x 10 gives 100 black pixels.
         IDirectDrawSurface* small = Offscreen(10, 10, true);
         EXPECT_EQ(DD_OK, small->Blt(nullptr, surface, nullptr, DDBLT_WAITNOTBUSY, nullptr));
         EXPECT_EQ(std::vector<uint32_t>(100, 0), Read(small));
         small->Release();
         return black;
       }},
      {"a blit into a part of it",
       [&](IDirectDrawSurface* surface) {
         IDirectDrawSurface* red = Offscreen(2, 2, true);
         Fill(red, [](int, int) { return 0xFFFF0000u; });
         RECT corner{0, 0, 2, 2};
         EXPECT_EQ(DD_OK, surface->Blt(&corner, red, nullptr, DDBLT_WAITNOTBUSY, nullptr));
         red->Release();
         std::vector<uint32_t> expected = black;
         // In Read's row-major buffer, these indices are pixels (0, 0), (1, 0), (0, 1) and (1, 1)
         // of the 1001-wide surface.
         for (size_t i : {size_t{0}, size_t{1}, size_t{kLargeWidth}, size_t{kLargeWidth + 1}}) {
           expected[i] = 0xFFFF0000u;
         }
         return expected;
       }},
  };
  for (const Case& c : cases) {
    IDirectDrawSurface* earlier = Offscreen(kLargeWidth, kLargeHeight, true);
    Fill(earlier, [](int, int) { return 0xFFFFFFFFu; });
    const void* left = PixelsOf(earlier);
    // The earlier surface is released before the next is made, so its memory can be handed on.
    earlier->Release();
    IDirectDrawSurface* surface = Offscreen(kLargeWidth, kLargeHeight, true);
    // The case's use runs before PixelsOf, so it is the surface's first access; in the lock case
    // the first access is the lock inside PixelsOf.
    const std::vector<uint32_t> expected = c.use(surface);
    EXPECT_EQ(left, PixelsOf(surface)) << "the freed memory is used again";
    EXPECT_TRUE(expected == Read(surface)) << "after " << c.firstUse;
    surface->Release();
  }
}

// The earlier surface sets every byte, padding included, through a write-only lock. The new
// surface is filled through Fill, and every pixel must then be the written colour while the
// padding must read zero.
TEST_F(SurfaceTest, AWriteOnlyLockOfTheWholeSurfaceLeavesThePixelsToTheWriter) {
  // Every byte of the memory that the earlier surface leaves behind is set, past the rows'
  // pixels too.
  IDirectDrawSurface* earlier = Offscreen(kLargeWidth, kLargeHeight, true);
  DDSURFACEDESC dirty = Desc();
  ASSERT_EQ(DD_OK, earlier->Lock(nullptr, &dirty, DDLOCK_WRITEONLY, nullptr));
  std::memset(dirty.lpSurface, 0xFF, static_cast<size_t>(dirty.lPitch) * kLargeHeight);
  ASSERT_EQ(DD_OK, earlier->Unlock(nullptr));
  earlier->Release();
  IDirectDrawSurface* surface = Offscreen(kLargeWidth, kLargeHeight, true);
  const auto colour = [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x ^ y); };
  Fill(surface, colour);
  DDSURFACEDESC desc = Desc();
  ASSERT_EQ(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_READONLY, nullptr));
  // A pitch above 4004 bytes means every row has padding to check.
  EXPECT_GT(desc.lPitch, 4 * kLargeWidth);
  int wrongPixels = 0;
  int setBytes = 0;
  for (int y = 0; y < kLargeHeight; ++y) {
    const auto* row = static_cast<const uint8_t*>(desc.lpSurface) + y * desc.lPitch;
    for (int x = 0; x < kLargeWidth; ++x) {
      uint32_t pixel = 0;
      std::memcpy(&pixel, row + 4 * x, 4);
      if (pixel != colour(x, y)) ++wrongPixels;
    }
    // The bytes past the row's pixels, which no writer of the pixels reaches, are cleared.
    for (int i = 4 * kLargeWidth; i < desc.lPitch; ++i) setBytes += row[i] != 0 ? 1 : 0;
  }
  EXPECT_EQ(0, wrongPixels);
  EXPECT_EQ(0, setBytes) << "bytes past the rows' pixels";
  ASSERT_EQ(DD_OK, surface->Unlock(nullptr));
  surface->Release();
}

TEST_F(SurfaceTest, LocksTheWholeSurfaceOrARectangle) {
  IDirectDrawSurface* surface = Offscreen(7, 5, true);
  DDSURFACEDESC whole = Desc();
  // A second lock while the first is held is refused as busy, and an unlock with nothing locked
  // fails.
  ASSERT_EQ(DD_OK, surface->Lock(nullptr, &whole, DDLOCK_WAITNOTBUSY, nullptr));
  DDSURFACEDESC again = Desc();
  EXPECT_EQ(DDERR_SURFACEBUSY, surface->Lock(nullptr, &again, DDLOCK_WAITNOTBUSY, nullptr));
  ASSERT_EQ(DD_OK, surface->Unlock(nullptr));
  EXPECT_EQ(DDERR_NOTLOCKED, surface->Unlock(nullptr));

  RECT part{2, 1, 5, 4};
  DDSURFACEDESC desc = Desc();
  ASSERT_EQ(DD_OK, surface->Lock(&part, &desc, DDLOCK_WRITEONLY, nullptr));
  // A rectangle lock points 1 row and 2 pixels of 4 bytes into the whole-surface pointer, with the
  // same pitch.
  EXPECT_EQ(static_cast<uint8_t*>(whole.lpSurface) + 1 * whole.lPitch + 2 * 4, desc.lpSurface);
  EXPECT_EQ(whole.lPitch, desc.lPitch);
  RECT other{0, 0, 1, 1};
  // The unlock must name the locked rectangle; any other is refused.
  EXPECT_EQ(DDERR_INVALIDRECT, surface->Unlock(&other));
  EXPECT_EQ(DD_OK, surface->Unlock(&part));

  // These rectangles are refused: past the right edge of 7, a negative left, an empty width, and
  // past the bottom of 5.
  for (RECT outside : {RECT{5, 0, 8, 2}, RECT{-1, 0, 2, 2}, RECT{2, 2, 2, 3}, RECT{0, 3, 2, 6}}) {
    DDSURFACEDESC refused = Desc();
    EXPECT_EQ(DDERR_INVALIDRECT, surface->Lock(&outside, &refused, DDLOCK_WAITNOTBUSY, nullptr));
  }
  DDSURFACEDESC unsized = Desc();
  unsized.dwSize = 0;
  // A desc with dwSize 0 is refused.
  EXPECT_EQ(DDERR_INVALIDPARAMS, surface->Lock(nullptr, &unsized, 0, nullptr));
  surface->Release();
}

TEST_F(SurfaceTest, DeviceContextDrawsOnTheSurfaceAndKeepsBlitsAway) {
  IDirectDrawSurface* surface = Offscreen(4, 3, true);
  IDirectDrawSurface* other = Offscreen(4, 3);
  HDC dc = nullptr;
  ASSERT_EQ(DD_OK, surface->GetDC(&dc));
  ASSERT_NE(nullptr, dc);
  HDC second = nullptr;
  // While the DC is held, a second GetDC, a lock and blits in either direction all fail.
  EXPECT_EQ(DDERR_DCALREADYCREATED, surface->GetDC(&second));
  DDSURFACEDESC desc = Desc();
  EXPECT_EQ(DDERR_SURFACEBUSY, surface->Lock(nullptr, &desc, DDLOCK_WAITNOTBUSY, nullptr));
  EXPECT_EQ(DDERR_SURFACEBUSY, other->Blt(nullptr, surface, nullptr, DDBLT_WAITNOTBUSY, nullptr));
  EXPECT_EQ(DDERR_SURFACEBUSY, surface->Blt(nullptr, other, nullptr, DDBLT_WAITNOTBUSY, nullptr));

  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  RECT box{1, 1, 3, 2};
  FillRect(dc, &box, brush);
  DeleteObject(brush);
  // An unknown DC is refused, and releasing the same DC twice gives DDERR_NODC.
  EXPECT_EQ(DDERR_INVALIDPARAMS, surface->ReleaseDC(reinterpret_cast<HDC>(0x1234)));
  ASSERT_EQ(DD_OK, surface->ReleaseDC(dc));
  EXPECT_EQ(DDERR_NODC, surface->ReleaseDC(dc));

  const std::vector<uint32_t> pixels = Read(surface);
  // RGB(10, 20, 30) reads back as 0xFF0A141E: alpha FF, then red, green and blue. Box {1, 1, 3, 2}
  // covers pixels 5 and 6, and pixel 0 stays untouched at zero.
  EXPECT_EQ(0xFF0A141Eu, pixels[1 * 4 + 1]);
  EXPECT_EQ(0xFF0A141Eu, pixels[1 * 4 + 2]);
  EXPECT_EQ(0u, pixels[0]);
  // Once the DC is released, blits from the surface work again.
  EXPECT_EQ(DD_OK, other->Blt(nullptr, surface, nullptr, DDBLT_WAITNOTBUSY, nullptr));
  surface->Release();
  other->Release();
}

}  // namespace
