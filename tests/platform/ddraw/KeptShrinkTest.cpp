// Shrinks that Blt keeps: a picture shrunk again at the same size, unchanged, is copied from
// the kept shrink; whatever changes its pixels makes the next shrink a fresh one; pictures
// drawn once in turn keep nothing; and a released picture takes its shrinks with it.
#include <windows.h>

#include <functional>
#include <vector>

#include "ddraw/ShrinkCache.h"
#include "support/DirectDrawFixture.h"

namespace {

// 64 x 48 into 16 x 12: 16 source pixels for each one drawn, far more than a copy reads.
constexpr int kSourceWidth = 64;
constexpr int kSourceHeight = 48;
constexpr int kWidth = 16;
constexpr int kHeight = 12;

using testing_support::Noise;

class KeptShrinkTest : public testing_support::DirectDrawFixture {
 public:
  IDirectDrawSurface* Picture(uint32_t seed) {
    IDirectDrawSurface* picture = Keep(Offscreen(kSourceWidth, kSourceHeight, true));
    Fill(picture, [seed](int x, int y) { return Noise(x, y, seed); });
    return picture;
  }

 protected:
  void SetUp() override {
    DirectDrawFixture::SetUp();
    // What an earlier test left would be counted here.
    ASSERT_EQ(0, platform::KeptShrinkCount());
  }
  void TearDown() override {
    for (IDirectDrawSurface* surface : m_surfaces) surface->Release();
    m_surfaces.clear();
    EXPECT_EQ(0, platform::KeptShrinkCount()) << "shrinks kept of released pictures";
    DirectDrawFixture::TearDown();
  }

  IDirectDrawSurface* Keep(IDirectDrawSurface* surface) {
    m_surfaces.push_back(surface);
    return surface;
  }
  // The whole of source shrunk into a fresh surface of kWidth x kHeight, as read back.
  std::vector<uint32_t> Shrunk(IDirectDrawSurface* source) {
    IDirectDrawSurface* target = Offscreen(kWidth, kHeight, true);
    EXPECT_EQ(DD_OK, target->Blt(nullptr, source, nullptr, DDBLT_WAITNOTBUSY, nullptr));
    std::vector<uint32_t> pixels = Read(target);
    target->Release();
    return pixels;
  }

  std::vector<IDirectDrawSurface*> m_surfaces;
};

TEST_F(KeptShrinkTest, APictureDrawnAgainIsKeptAndComesOutTheSame) {
  IDirectDrawSurface* done = Picture(1);
  const std::vector<uint32_t> first = Shrunk(done);
  EXPECT_EQ(0, platform::KeptShrinkCount()) << "kept after one drawing";
  for (int again = 0; again < 3; ++again) EXPECT_EQ(first, Shrunk(done)) << "drawing " << again;
  EXPECT_EQ(1, platform::KeptShrinkCount());
}

TEST_F(KeptShrinkTest, WhatChangesThePicturesPixelsIsShownNextTime) {
  struct Case {
    const char* name;
    std::function<void(KeptShrinkTest&, IDirectDrawSurface*)> change;
  };
  const Case cases[] = {
      {"written through a lock",
       [](KeptShrinkTest&, IDirectDrawSurface* picture) {
         Fill(picture, [](int x, int y) { return Noise(x, y, 7); });
       }},
      {"drawn on through its DC",
       [](KeptShrinkTest&, IDirectDrawSurface* picture) {
         HDC dc = nullptr;
         ASSERT_EQ(DD_OK, picture->GetDC(&dc));
         HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x40, 0x60));
         const RECT whole{0, 0, kSourceWidth, kSourceHeight};
         FillRect(dc, &whole, brush);
         DeleteObject(brush);
         ASSERT_EQ(DD_OK, picture->ReleaseDC(dc));
       }},
      {"blitted onto",
       [](KeptShrinkTest& test, IDirectDrawSurface* picture) {
         IDirectDrawSurface* other = test.Picture(9);
         ASSERT_EQ(DD_OK, picture->Blt(nullptr, other, nullptr, DDBLT_WAITNOTBUSY, nullptr));
       }},
  };
  for (const Case& c : cases) {
    IDirectDrawSurface* picture = Picture(3);
    const std::vector<uint32_t> before = Shrunk(picture);
    ASSERT_EQ(before, Shrunk(picture));  // kept from now on
    c.change(*this, picture);
    const std::vector<uint32_t> after = Shrunk(picture);
    EXPECT_NE(before, after) << c.name << ": the earlier pixels shown";
    // The same pixels in a picture never shrunk before.
    IDirectDrawSurface* fresh = Keep(Offscreen(kSourceWidth, kSourceHeight, true));
    ASSERT_EQ(DD_OK, fresh->Blt(nullptr, picture, nullptr, DDBLT_WAITNOTBUSY, nullptr));
    EXPECT_EQ(Shrunk(fresh), after) << c.name;
  }
}

TEST_F(KeptShrinkTest, PicturesDrawnOnceInTurnKeepNothing) {
  // The steps of a list, each drawn once a round, with the done picture drawn every time.
  std::vector<IDirectDrawSurface*> steps;
  for (uint32_t seed = 10; seed < 18; ++seed) steps.push_back(Picture(seed));
  IDirectDrawSurface* done = Picture(2);
  for (int round = 0; round < 3; ++round) {
    for (IDirectDrawSurface* step : steps) {
      Shrunk(step);
      Shrunk(done);
    }
  }
  EXPECT_EQ(1, platform::KeptShrinkCount()) << "only the done picture is kept";
}

TEST_F(KeptShrinkTest, SmallShrinksAreNotKept) {
  // 2x each way reads four pixels for each one drawn: a copy would save little.
  IDirectDrawSurface* picture = Keep(Offscreen(2 * kWidth, 2 * kHeight, true));
  Fill(picture, [](int x, int y) { return Noise(x, y, 4); });
  for (int i = 0; i < 3; ++i) Shrunk(picture);
  EXPECT_EQ(0, platform::KeptShrinkCount());
}

}  // namespace
