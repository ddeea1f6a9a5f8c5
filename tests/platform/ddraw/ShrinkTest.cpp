// Shrinking pictures with Blt: by more than 2x every source pixel counts, so that fine detail
// turns into its mean colour instead of aliasing; by 2x or less the filter is bilinear.
#include <pixman.h>

#include <cstdlib>
#include <vector>

#include "support/DirectDrawFixture.h"

namespace {

using testing_support::Display;
using testing_support::Noise;

class ShrinkTest : public testing_support::DirectDrawFixture {
 protected:
  // Blits the whole of source into the whole of target.
  static void Shrink(IDirectDrawSurface* target, IDirectDrawSurface* source) {
    ASSERT_EQ(DD_OK, target->Blt(nullptr, source, nullptr, DDBLT_WAITNOTBUSY, nullptr));
  }
};

uint32_t Checkerboard(int x, int y) { return (x + y) % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu; }


TEST_F(ShrinkTest, APhotosFineDetailBecomesItsMeanColour) {
  // A caregiver's 1600 x 1200 photo into the step area of a 480 x 640 screen: 3.3 x 2.8.
  IDirectDrawSurface* photo = Offscreen(1600, 1200, true);
  Fill(photo, Checkerboard);
  IDirectDrawSurface* step = Offscreen(480, 426);
  Shrink(step, photo);
  const std::vector<uint32_t> pixels = Read(step);
  int outside = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      const int channel = static_cast<int>((pixels[i] >> shift) & 0xFF);
      if (std::abs(channel - 128) <= 16) continue;
      if (outside++ == 0) {
        ADD_FAILURE() << "first at (" << i % 480 << ", " << i / 480 << "): " << channel;
      }
    }
  }
  EXPECT_EQ(0, outside) << "channels further than 16 from mid grey";
  photo->Release();
  step->Release();
}

TEST_F(ShrinkTest, EverySourcePixelReachesItsPlace) {
  // A single white pixel in black, at every place of a 12 x 12 source shrunk 3x: it shows in
  // the pixel it falls into. (Bilinear sampling alone would see only one column and one row
  // of every three.)
  IDirectDrawSurface* source = Offscreen(12, 12, true);
  IDirectDrawSurface* target = Offscreen(4, 4, true);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      Fill(source,
           [x, y](int sx, int sy) { return sx == x && sy == y ? 0xFFFFFFFFu : 0xFF000000u; });
      Shrink(target, source);
      const uint32_t shown = Read(target)[static_cast<size_t>(y / 3 * 4 + x / 3)];
      EXPECT_GT(shown & 0xFF, 0u) << "white pixel at (" << x << ", " << y << ")";
    }
  }
  source->Release();
  target->Release();
}

TEST_F(ShrinkTest, FlatColourStaysExactWhateverTheSizes) {
  struct Case {
    int sourceWidth, sourceHeight, width, height;
  };
  // Whole blocks, blocks cut off at the right and bottom edges, one axis only, and extreme
  // ratios.
  for (const Case& c : {Case{16, 16, 4, 4}, Case{13, 7, 3, 2}, Case{25, 4, 3, 4}, Case{4, 25, 4, 3},
                        Case{300, 2, 1, 1}, Case{64, 64, 1, 1}}) {
    IDirectDrawSurface* source = Offscreen(c.sourceWidth, c.sourceHeight, true);
    Fill(source, [](int, int) { return 0xFF336699u; });
    IDirectDrawSurface* target = Offscreen(c.width, c.height, true);
    Shrink(target, source);
    EXPECT_EQ(std::vector<uint32_t>(static_cast<size_t>(c.width * c.height), 0xFF336699u),
              Read(target))
        << c.sourceWidth << " x " << c.sourceHeight << " into " << c.width << " x " << c.height;
    source->Release();
    target->Release();
  }
}

TEST_F(ShrinkTest, OnlyTheSourceRectangleCounts) {
  // White on the left, black on the right; the left part alone, shrunk 5x, stays white.
  IDirectDrawSurface* source = Offscreen(40, 10, true);
  Fill(source, [](int x, int) { return x < 20 ? 0xFFFFFFFFu : 0xFF000000u; });
  IDirectDrawSurface* target = Offscreen(8, 8, true);
  RECT part{0, 0, 20, 10};
  RECT into{2, 3, 6, 5};
  ASSERT_EQ(DD_OK, target->Blt(&into, source, &part, DDBLT_WAITNOTBUSY, nullptr));
  const std::vector<uint32_t> pixels = Read(target);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
      EXPECT_EQ(inside ? 0xFFFFFFFFu : 0u, pixels[static_cast<size_t>(y * 8 + x)])
          << x << ", " << y;
    }
  }
  source->Release();
  target->Release();
}

TEST_F(ShrinkTest, SixteenBitPicturesToo) {
  Display display;
  display.bitsPerPixel = 16;
  Reopen(display);
  IDirectDrawSurface* source = Offscreen(60, 60);
  Fill(source, [](int x, int y) { return (x + y) % 2 == 0 ? 0x0000u : 0xFFFFu; });
  IDirectDrawSurface* target = Offscreen(10, 10);
  Shrink(target, source);
  for (uint32_t pixel : Read(target)) {
    EXPECT_NEAR(16, static_cast<int>(pixel >> 11), 2) << std::hex << pixel;
    EXPECT_NEAR(32, static_cast<int>((pixel >> 5) & 0x3F), 4) << std::hex << pixel;
    EXPECT_NEAR(16, static_cast<int>(pixel & 0x1F), 2) << std::hex << pixel;
  }
  source->Release();
  target->Release();
}

TEST_F(ShrinkTest, ByTwoOrLessTheFilterIsBilinearAsBefore) {
  struct Case {
    int width, height;  // of the target; the source is 16 x 12
  };
  constexpr int kSourceWidth = 16;
  constexpr int kSourceHeight = 12;
  for (const Case& c : {Case{8, 6}, Case{10, 9}, Case{15, 11}, Case{8, 12}, Case{16, 7}}) {
    IDirectDrawSurface* source = Offscreen(kSourceWidth, kSourceHeight, true);
    Fill(source, [](int x, int y) { return Noise(x, y); });
    IDirectDrawSurface* target = Offscreen(c.width, c.height, true);
    Shrink(target, source);

    // The same pixels sampled by pixman's bilinear filter, each target pixel's centre mapped
    // onto the source.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kSourceHeight; ++y) {
      for (int x = 0; x < kSourceWidth; ++x) pixels.push_back(Noise(x, y));
    }
    std::vector<uint32_t> expected(static_cast<size_t>(c.width * c.height));
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSourceWidth, kSourceHeight,
                                                    pixels.data(), 4 * kSourceWidth);
    pixman_image_t* to =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, c.width, c.height, expected.data(), 4 * c.width);
    pixman_transform_t transform;
    pixman_transform_init_identity(&transform);
    transform.matrix[0][0] = pixman_double_to_fixed(static_cast<double>(kSourceWidth) / c.width);
    transform.matrix[1][1] = pixman_double_to_fixed(static_cast<double>(kSourceHeight) / c.height);
    pixman_image_set_transform(from, &transform);
    pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, c.width, c.height);
    pixman_image_unref(from);
    pixman_image_unref(to);
    EXPECT_EQ(expected, Read(target)) << "into " << c.width << " x " << c.height;
    source->Release();
    target->Release();
  }
}

}  // namespace
