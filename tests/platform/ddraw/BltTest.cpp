#include "platform/ddraw/DirectDrawFixture.h"
#include "support/VirtualClock.h"

namespace {

using testing_support::Display;

class BltTest : public testing_support::DirectDrawFixture {
 protected:
  static DDBLTFX Copy() {
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwROP = SRCCOPY;
    return fx;
  }
};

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
  for (const Case& c : {Case{32, 0x80FF8000u, 0x00FF8000u}, Case{16, 0xFFFF8000u, 0xFC00u},
                        Case{16, 0xFF0000FFu, 0x001Fu}}) {
    Display display;
    display.bitsPerPixel = c.depth;
    Reopen(display);
    IDirectDrawSurface* picture = Offscreen(2, 2, true);
    IDirectDrawSurface* back = Offscreen(2, 2);
    Fill(picture, [&](int, int) { return c.argb; });
    ASSERT_EQ(DD_OK, back->Blt(nullptr, picture, nullptr, DDBLT_WAITNOTBUSY, nullptr));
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
  for (RECT bad : {RECT{0, 0, 0, 4}, RECT{2, 2, 1, 3}, RECT{0, 0, 5, 4}, RECT{-1, 0, 2, 2}}) {
    EXPECT_EQ(DDERR_INVALIDRECT,
              target->Blt(&bad, source, nullptr, DDBLT_ROP | DDBLT_WAITNOTBUSY, &fx));
    EXPECT_EQ(DDERR_INVALIDRECT, target->Blt(nullptr, source, &bad, DDBLT_WAITNOTBUSY, nullptr));
  }
  EXPECT_EQ(DDERR_INVALIDPARAMS, target->Blt(nullptr, source, nullptr, DDBLT_ROP, nullptr));
  DDBLTFX invert = Copy();
  invert.dwROP = 0x00550009;
  EXPECT_EQ(DDERR_NORASTEROPHW, target->Blt(nullptr, source, nullptr, DDBLT_ROP, &invert));
  EXPECT_EQ(DDERR_INVALIDPARAMS, target->Blt(nullptr, nullptr, nullptr, 0, nullptr));
  DDSURFACEDESC desc = Desc();
  ASSERT_EQ(DD_OK, source->Lock(nullptr, &desc, DDLOCK_WAITNOTBUSY, nullptr));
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
  ASSERT_EQ(DD_OK, surface->Blt(&to, surface, &from, DDBLT_WAITNOTBUSY, nullptr));
  const std::vector<uint32_t> pixels = Read(surface);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Distinct(x, 0), pixels[static_cast<size_t>(x + 2)]);
  surface->Release();
}

TEST_F(BltTest, WhatReachesThePrimaryIsShown) {
  IDirectDrawSurface* primary = Primary();
  IDirectDrawSurface* back = Offscreen(4, 2);
  Fill(back, [](int x, int) { return x < 2 ? 0x00FF0000u : 0x0000FF00u; });
  RECT place{2, 3, 6, 5};
  ASSERT_EQ(DD_OK, primary->Blt(&place, back, nullptr, DDBLT_WAITNOTBUSY, nullptr));
  EXPECT_EQ(0xFF0000u, Shown(2, 3));
  EXPECT_EQ(0x00FF00u, Shown(5, 4));
  EXPECT_EQ(0u, Shown(1, 3));
  // A lock of the primary shows its writes when it is given back.
  RECT corner{0, 0, 1, 1};
  DDSURFACEDESC desc = Desc();
  ASSERT_EQ(DD_OK, primary->Lock(&corner, &desc, DDLOCK_WRITEONLY, nullptr));
  *static_cast<uint32_t*>(desc.lpSurface) = 0x000000FF;
  ASSERT_EQ(DD_OK, primary->Unlock(&corner));
  EXPECT_EQ(0x0000FFu, Shown(0, 0));
  back->Release();
  primary->Release();
}

HRESULT CALLBACK KeepAttached(IDirectDrawSurface* surface, DDSURFACEDESC*, void* context) {
  *static_cast<IDirectDrawSurface**>(context) = surface;
  return DDENUMRET_OK;
}

TEST_F(BltTest, FlipShowsTheBackBufferAndTradesTheFrames) {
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
  EXPECT_EQ(0x222222u, Shown(7, 5));
  EXPECT_EQ(std::vector<uint32_t>(48, 0x00111111u), Read(back));
  EXPECT_EQ(DDERR_NOTFLIPPABLE, back->Flip(nullptr, 0));
  back->Release();
  primary->Release();
}

class VerticalBlankTest : public testing_support::VirtualClockTest {};

TEST_F(VerticalBlankTest, WaitsForTheNextSixtiethOfASecond) {
  platform::SetDevice(platform::CreateHeadlessDevice(platform::DeviceSettings{}));
  IDirectDraw* dd = nullptr;
  ASSERT_EQ(DD_OK, DirectDrawCreate(nullptr, &dd, nullptr));
  ASSERT_EQ(DD_OK, dd->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr));
  EXPECT_EQ(17u, platform::Now());
  ASSERT_EQ(DD_OK, dd->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr));
  EXPECT_EQ(34u, platform::Now());
  dd->Release();
  platform::SetDevice(nullptr);
}

}  // namespace
