/*
 * Checks Blt, Flip and WaitForVerticalBlank on the headless device of DirectDrawFixture. The tests
 * cover copying, stretching and shrinking, and conversion between ARGB surfaces and the display's
 * format. They also cover refused rectangles and operations, overlapping copies, destinations past
 * or wholly off the surface, and what reaches the screen. Each test releases every surface it
 * makes, because the fixture's teardown expects none to be left.
 */
#include "device/Backends.h"
#include "device/headless/HeadlessDevice.h"
#include "support/DirectDrawFixture.h"
#include "support/VirtualClock.h"

namespace {

using testing_support::Display;

class BltTest : public testing_support::DirectDrawFixture {
 protected:
  // A plain copy raster operation, for blits that pass DDBLT_ROP.
  static DDBLTFX Copy() {
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwROP = SRCCOPY;
    return fx;
  }
};

// Gives a value unique to each pixel while x stays below 16; for example (3, 1) gives 0xFF000130,
// so any misplaced pixel shows.
uint32_t Distinct(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(y * 0x100 + x * 0x10);
}

TEST_F(BltTest, CopiesStretchesAndShrinks) {
  IDirectDrawSurface* source = Offscreen(4, 2, true);
  Fill(source, Distinct);
  IDirectDrawSurface* target = Offscreen(8, 4, true);
  DDBLTFX fx = Copy();

  // 1:1 into a rectangle.
  RECT at{3, 1, 7, 3};
  ASSERT_EQ(DD_OK, target->Blt(&at, source, nullptr, DDBLT_ROP | DDBLT_WAITNOTBUSY, &fx));
  std::vector<uint32_t> pixels = Read(target);
  for (int y = 0; y < 2; ++y) {
    // Source pixel (x, y) lands at row y + 1, column x + 3 of the 8-wide target. Pixel 0 lies
    // outside and keeps the zero that a new surface starts with.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Distinct(x, y), pixels[(y + 1) * 8 + x + 3]);
  }
  EXPECT_EQ(0u, pixels[0]);

  // Twice the size: every source pixel becomes a 2 x 2 block.
  ASSERT_EQ(DD_OK, target->Blt(nullptr, source, nullptr, DDBLT_WAITNOTBUSY, nullptr));
  pixels = Read(target);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Distinct(x / 2, y / 2), pixels[y * 8 + x]) << x << y;
  }

  // Shrinking a flat area keeps its colour.
  IDirectDrawSurface* flat = Offscreen(8, 4, true);
  Fill(flat, [](int, int) { return 0xFF336699u; });
  IDirectDrawSurface* small = Offscreen(3, 2, true);
  ASSERT_EQ(DD_OK, small->Blt(nullptr, flat, nullptr, DDBLT_WAITNOTBUSY, nullptr));
  EXPECT_EQ(std::vector<uint32_t>(6, 0xFF336699u), Read(small));

  // A source rectangle.
  RECT part{1, 0, 3, 1};
  RECT into{0, 0, 2, 1};
  // Pixels 1 and 2 of the source's first row go 1:1 into the first two pixels, and pixel 2 of
  // small keeps the flat colour from the shrink.
  ASSERT_EQ(DD_OK, small->Blt(&into, source, &part, DDBLT_WAITNOTBUSY, nullptr));
  pixels = Read(small);
  EXPECT_EQ(Distinct(1, 0), pixels[0]);
  EXPECT_EQ(Distinct(2, 0), pixels[1]);
  EXPECT_EQ(0xFF336699u, pixels[2]);

  for (IDirectDrawSurface* surface : {source, target, flat, small}) surface->Release();
}

TEST_F(BltTest, ConvertsBetweenArgbAndTheDisplayFormat) {
  struct Case {
    int depth;
    uint32_t argb;
    uint32_t display;  // the same colour in the display's format
  };
  // At 32 bits the display keeps the colour and drops the alpha. In 16-bit 565, 0xFF8000 gives red
  // 0xFF >> 3 = 31 at bit 11 and green 0x80 >> 2 = 32 at bit 5, so 0xF800 | 0x400 = 0xFC00. Pure
  // blue gives 31, which is 0x1F.
  for (const Case& c : {Case{32, 0x80FF8000u, 0x00FF8000u}, Case{16, 0xFFFF8000u, 0xFC00u},
                        Case{16, 0xFF0000FFu, 0x001Fu}}) {
    Display display;
    display.bitsPerPixel = c.depth;
    // Reopen tears the device down and checks that nothing is left alive, so the previous case's
    // surfaces are already released by this point.
    Reopen(display);
    IDirectDrawSurface* picture = Offscreen(2, 2, true);
    IDirectDrawSurface* back = Offscreen(2, 2);
    Fill(picture, [&](int, int) { return c.argb; });
    ASSERT_EQ(DD_OK, back->Blt(nullptr, picture, nullptr, DDBLT_WAITNOTBUSY, nullptr));
    // 16-bit pixels are read as their 565 value; at 32 bits the top byte is masked off.
    const uint32_t mask = c.depth == 16 ? 0xFFFFu : 0x00FFFFFFu;
    for (uint32_t pixel : Read(back)) EXPECT_EQ(c.display, pixel & mask);
    // Back again: opaque.
    IDirectDrawSurface* again = Offscreen(2, 2, true);
    ASSERT_EQ(DD_OK, again->Blt(nullptr, back, nullptr, DDBLT_WAITNOTBUSY, nullptr));
    for (uint32_t pixel : Read(again)) EXPECT_EQ(0xFFu, pixel >> 24);
    picture->Release();
    back->Release();
    again->Release();
  }
}

TEST_F(BltTest, RefusesBadRectanglesAndOperations) {
  IDirectDrawSurface* source = Offscreen(4, 4, true);
  IDirectDrawSurface* target = Offscreen(4, 4, true);
  DDBLTFX fx = Copy();
  // An empty destination fails wherever it lies; a source rectangle must lie inside the source.
  for (RECT empty : {RECT{0, 0, 0, 4}, RECT{2, 2, 1, 3}, RECT{-3, 1, -3, 2}, RECT{5, 5, 5, 9}})
    EXPECT_EQ(DDERR_INVALIDRECT,
              target->Blt(&empty, source, nullptr, DDBLT_ROP | DDBLT_WAITNOTBUSY, &fx));
  for (RECT bad : {RECT{0, 0, 0, 4}, RECT{2, 2, 1, 3}, RECT{0, 0, 5, 4}, RECT{-1, 0, 2, 2}})
    EXPECT_EQ(DDERR_INVALIDRECT, target->Blt(nullptr, source, &bad, DDBLT_WAITNOTBUSY, nullptr));
  // DDBLT_ROP without a DDBLTFX to carry the operation is refused.
  EXPECT_EQ(DDERR_INVALIDPARAMS, target->Blt(nullptr, source, nullptr, DDBLT_ROP, nullptr));
  DDBLTFX invert = Copy();
  invert.dwROP = 0x00550009;
  // A raster operation other than a copy is refused as unsupported.
  EXPECT_EQ(DDERR_NORASTEROPHW, target->Blt(nullptr, source, nullptr, DDBLT_ROP, &invert));
  // No source and no flags leave nothing to blit.
  EXPECT_EQ(DDERR_INVALIDPARAMS, target->Blt(nullptr, nullptr, nullptr, 0, nullptr));
  DDSURFACEDESC desc = Desc();
  ASSERT_EQ(DD_OK, source->Lock(nullptr, &desc, DDLOCK_WAITNOTBUSY, nullptr));
  // With the source locked, the blit fails with SURFACEBUSY even under DDBLT_WAITNOTBUSY, instead
  // of waiting for an unlock that only this thread could give.
  EXPECT_EQ(DDERR_SURFACEBUSY, target->Blt(nullptr, source, nullptr, DDBLT_WAITNOTBUSY, nullptr));
  ASSERT_EQ(DD_OK, source->Unlock(nullptr));
  source->Release();
  target->Release();
}

TEST_F(BltTest, OverlappingCopyWithinOneSurface) {
  IDirectDrawSurface* surface = Offscreen(6, 1, true);
  Fill(surface, Distinct);
  RECT from{0, 0, 4, 1};
  RECT to{2, 0, 6, 1};
  // Source 0..4 goes onto 2..6 of the same row, and target pixel x + 2 must get the original pixel
  // x. So every source pixel is read before the overlapping copy writes over it.
  ASSERT_EQ(DD_OK, surface->Blt(&to, surface, &from, DDBLT_WAITNOTBUSY, nullptr));
  std::vector<uint32_t> pixels = Read(surface);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Distinct(x, 0), pixels[static_cast<size_t>(x + 2)]);

  // Past the right edge: what shows is still read before it is written.
  Fill(surface, Distinct);
  RECT past{3, 0, 8, 1};
  RECT first{0, 0, 5, 1};
  // Five wide onto five wide is 1:1. The destination is cut to columns 3 to 5, which get the
  // original pixels 0 to 2, while columns 0 to 2 stay as filled.
  ASSERT_EQ(DD_OK, surface->Blt(&past, surface, &first, DDBLT_WAITNOTBUSY, nullptr));
  pixels = Read(surface);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(Distinct(x, 0), pixels[static_cast<size_t>(x)]);
  for (int x = 3; x < 6; ++x) EXPECT_EQ(Distinct(x - 3, 0), pixels[static_cast<size_t>(x)]);
  surface->Release();
}

// A destination that reaches past the surface shows, as far as it lies on the surface, exactly
// the pixels that the whole blit gives there on a surface large enough to hold it all; the
// rest of the surface keeps what it had.
TEST_F(BltTest, ADestinationPastTheEdgesShowsItsPartOnTheSurface) {
  constexpr int kWidth = 6;
  constexpr int kHeight = 5;
  // No case reaches more than 4 pixels past an edge, so the large surface holds every blit whole.
  constexpr int kMargin = 12;  // the large surface reaches this far round the small one
  constexpr uint32_t kBefore = 0xFF102030u;
  struct Case {
    const char* name;
    int sourceWidth;
    int sourceHeight;
    RECT to;
    bool argbTarget;
  };
  const Case cases[] = {
      {"1:1 past the left edge", 4, 3, RECT{-2, 1, 2, 4}, true},
      {"1:1 past the right and bottom edges", 4, 3, RECT{4, 3, 8, 6}, false},
      {"stretched past the top edge", 3, 3, RECT{1, -4, 5, 3}, true},
      {"stretched past the bottom edge", 5, 4, RECT{0, 2, 7, 9}, false},
      {"stretched past every edge", 7, 5, RECT{-3, -2, 9, 8}, true},
      {"shrunk past the left edge", 9, 9, RECT{-2, -1, 4, 5}, true},
      {"shrunk a lot past the right edge", 40, 30, RECT{3, 1, 9, 4}, false},
      {"shrunk a lot past the top edge", 33, 50, RECT{1, -3, 5, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IDirectDrawSurface* source = Offscreen(c.sourceWidth, c.sourceHeight, true);
    Fill(source, [](int x, int y) { return testing_support::Noise(x, y); });
    IDirectDrawSurface* small = Offscreen(kWidth, kHeight, c.argbTarget);
    IDirectDrawSurface* large = Offscreen(kWidth + 2 * kMargin, kHeight + 2 * kMargin, c.argbTarget);
    Fill(small, [](int, int) { return kBefore; });
    RECT to = c.to;
    ASSERT_EQ(DD_OK, small->Blt(&to, source, nullptr, DDBLT_WAITNOTBUSY, nullptr));
    // The same rectangle shifted by the margin, so pixel (x, y) of small matches pixel (x + 12, y
    // + 12) of large.
    RECT whole{to.left + kMargin, to.top + kMargin, to.right + kMargin, to.bottom + kMargin};
    ASSERT_EQ(DD_OK, large->Blt(&whole, source, nullptr, DDBLT_WAITNOTBUSY, nullptr));
    const std::vector<uint32_t> shown = Read(small);
    const std::vector<uint32_t> expected = Read(large);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= to.left && x < to.right && y >= to.top && y < to.bottom;
        // Only pixels inside the destination are compared with the large surface; every other
        // pixel must still hold kBefore.
        const uint32_t want =
            inside ? expected[static_cast<size_t>(y + kMargin) * (kWidth + 2 * kMargin) + x +
                              kMargin]
                   : kBefore;
        EXPECT_EQ(want, shown[static_cast<size_t>(y) * kWidth + x]) << x << "," << y;
      }
    }
    for (IDirectDrawSurface* surface : {source, small, large}) surface->Release();
  }
}

TEST_F(BltTest, ADestinationWhollyOffTheSurfaceDrawsNothing) {
  IDirectDrawSurface* source = Offscreen(3, 3, true);
  Fill(source, Distinct);
  IDirectDrawSurface* target = Offscreen(4, 4, true);
  Fill(target, [](int, int) { return 0xFF445566u; });
  DDBLTFX fx = Copy();
  // Each rectangle lies wholly off the 4 by 4 target, either beyond an edge or ending exactly at
  // one; all of them succeed and draw nothing.
  for (RECT away : {RECT{-3, 0, 0, 3}, RECT{4, 0, 7, 3}, RECT{0, -5, 3, 0}, RECT{1, 4, 9, 40}})
    EXPECT_EQ(DD_OK, target->Blt(&away, source, nullptr, DDBLT_ROP | DDBLT_WAITNOTBUSY, &fx));
  EXPECT_EQ(std::vector<uint32_t>(16, 0xFF445566u), Read(target));
  // A stretch too large for any surface, of which only a little would show, is refused.
  RECT vast{-2000000000, -2000000000, 2000000000, 2000000000};
  EXPECT_EQ(DDERR_OUTOFMEMORY, target->Blt(&vast, source, nullptr, DDBLT_WAITNOTBUSY, nullptr));
  EXPECT_EQ(std::vector<uint32_t>(16, 0xFF445566u), Read(target));
  source->Release();
  target->Release();
}

TEST_F(BltTest, WhatReachesThePrimaryIsShown) {
  IDirectDrawSurface* primary = Primary();
  IDirectDrawSurface* back = Offscreen(4, 2);
  Fill(back, [](int x, int) { return x < 2 ? 0x00FF0000u : 0x0000FF00u; });
  RECT place{2, 3, 6, 5};
  // The back surface is in the display's format and the blit is 1:1. The red half covers x 2 and 3
  // and the green half x 4 and 5, on rows 3 and 4, while (1, 3) lies outside and stays 0.
  ASSERT_EQ(DD_OK, primary->Blt(&place, back, nullptr, DDBLT_WAITNOTBUSY, nullptr));
  EXPECT_EQ(0xFF0000u, Shown(2, 3));
  EXPECT_EQ(0x00FF00u, Shown(5, 4));
  EXPECT_EQ(0u, Shown(1, 3));
  // A lock of the primary shows its writes when it is given back.
  RECT corner{0, 0, 1, 1};
  DDSURFACEDESC desc = Desc();
  // The write through lpSurface lands on pixel (0, 0), the corner that is locked.
  ASSERT_EQ(DD_OK, primary->Lock(&corner, &desc, DDLOCK_WRITEONLY, nullptr));
  *static_cast<uint32_t*>(desc.lpSurface) = 0x000000FF;
  ASSERT_EQ(DD_OK, primary->Unlock(&corner));
  EXPECT_EQ(0x0000FFu, Shown(0, 0));
  back->Release();
  primary->Release();
}

// Stores each surface it is given through context. With one back buffer, the last and only surface
// stored is that back buffer.
HRESULT CALLBACK KeepAttached(IDirectDrawSurface* surface, DDSURFACEDESC*, void* context) {
  *static_cast<IDirectDrawSurface**>(context) = surface;
  return DDENUMRET_OK;
}

TEST_F(BltTest, FlipShowsTheBackBufferAndTradesTheFrames) {
  // The fixture opens with DDSCL_NORMAL, and this test switches to full screen before making the
  // flipping chain.
  ASSERT_EQ(DD_OK, m_dd->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN));
  DDSURFACEDESC chain = Desc();
  chain.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  chain.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP;
  chain.dwBackBufferCount = 1;
  IDirectDrawSurface* primary = nullptr;
  ASSERT_EQ(DD_OK, Create(chain, &primary));
  IDirectDrawSurface* back = nullptr;
  ASSERT_EQ(DD_OK, primary->EnumAttachedSurfaces(&back, KeepAttached));
  Fill(primary, [](int, int) { return 0x00111111u; });
  Fill(back, [](int, int) { return 0x00222222u; });
  ASSERT_EQ(DD_OK, primary->Flip(nullptr, DDFLIP_WAITNOTBUSY));
  // After the flip the screen shows the back buffer's colour, and the back buffer holds the old
  // front frame in all 48 pixels of the 8 by 6 display.
  EXPECT_EQ(0x222222u, Shown(7, 5));
  EXPECT_EQ(std::vector<uint32_t>(48, 0x00111111u), Read(back));
  // Only the primary of the chain can be flipped.
  EXPECT_EQ(DDERR_NOTFLIPPABLE, back->Flip(nullptr, 0));
  back->Release();
  primary->Release();
}

class VerticalBlankTest : public testing_support::VirtualClockTest {};

TEST_F(VerticalBlankTest, WaitsForTheNextSixtiethOfASecond) {
  // This test has no DirectDraw fixture, so it sets the device itself and clears it again at the
  // end.
  platform::SetDevice(platform::CreateHeadlessDevice(platform::DeviceSettings{}));
  IDirectDraw* dd = nullptr;
  ASSERT_EQ(DD_OK, DirectDrawCreate(nullptr, &dd, nullptr));
  ASSERT_EQ(DD_OK, dd->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr));
  // Virtual time starts at 0, and a sixtieth of a second is 16.67 ms. The next blank is therefore
  // at 17, and the one after, at 33.33, rounds up to 34.
  EXPECT_EQ(17u, platform::Now());
  ASSERT_EQ(DD_OK, dd->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr));
  EXPECT_EQ(34u, platform::Now());
  dd->Release();
  platform::SetDevice(nullptr);
}

}  // namespace
