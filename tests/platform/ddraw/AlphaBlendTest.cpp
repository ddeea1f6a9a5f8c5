/*
 * Checks AlphaBlend between memory DCs made over plain pixel vectors. It covers per-pixel and
 * constant alpha on premultiplied ARGB sources, scaling into the destination rectangle with
 * cutting at its edge, and refusal of bad arguments. Each Canvas owns its pixels and the DC over
 * them, so a test reads results straight from the vector.
 */
#include <gtest/gtest.h>
#include <wingdi.h>

#include <cstring>
#include <vector>

#include "gdi/MemoryDC.h"

namespace {

using platform::GdiPixelFormat;

// A buffer of 32-bit pixels with a DC over it.
struct Canvas {
  // The pitch is 4 bytes per pixel with no padding, so At indexes the vector as y * width + x; the
  // DC covers the whole buffer from (0, 0).
  Canvas(int width, int height, GdiPixelFormat format, uint32_t fill)
      : pixels(static_cast<size_t>(width * height), fill) {
    platform::PixelBuffer buffer;
    buffer.pixels = reinterpret_cast<uint8_t*>(pixels.data());
    buffer.width = width;
    buffer.height = height;
    buffer.pitch = 4 * width;
    buffer.format = format;
    dc = platform::CreateMemoryDC(buffer, POINT{0, 0}, RECT{0, 0, width, height});
    this->width = width;
  }
  ~Canvas() { platform::DeleteMemoryDC(dc); }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }

  std::vector<uint32_t> pixels;
  HDC dc = nullptr;
  int width = 0;
};

BLENDFUNCTION Blend(BYTE constant, BYTE format) {
  BLENDFUNCTION blend{};
  blend.BlendOp = AC_SRC_OVER;
  blend.SourceConstantAlpha = constant;
  blend.AlphaFormat = format;
  return blend;
}

TEST(AlphaBlendTest, SourceOverDestinationWithPerPixelAndConstantAlpha) {
  struct Case {
    uint32_t source;  // premultiplied ARGB
    BYTE constant;
    BYTE format;
    uint32_t expected;  // over white
  };
  // Premultiplied over white, each channel is source + 255 * (255 - alpha) / 255. For 0x80000080,
  // blue is 0x80 + 0x7F = 0xFF while red and green are 0x7F. A constant of 128 first scales the
  // opaque blue source to alpha 128, which gives the same result.
  for (const Case& c : {Case{0xFF0000FFu, 255, AC_SRC_ALPHA, 0x0000FFu},
                        Case{0x00000000u, 255, AC_SRC_ALPHA, 0xFFFFFFu},
                        Case{0x80000080u, 255, AC_SRC_ALPHA, 0x7F7FFFu},
                        Case{0xFF0000FFu, 128, AC_SRC_ALPHA, 0x7F7FFFu},
                        // Without per-pixel alpha the source counts as opaque.
                        Case{0x000000FFu, 255, 0, 0x0000FFu}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.source << " " << int(c.constant));
    Canvas source(2, 2, GdiPixelFormat::ARGB8888, c.source);
    Canvas target(2, 2, GdiPixelFormat::XRGB8888, 0x00FFFFFFu);
    ASSERT_TRUE(
        AlphaBlend(target.dc, 0, 0, 2, 2, source.dc, 0, 0, 2, 2, Blend(c.constant, c.format)));
    // Channels are compared one by one with a tolerance of 1 for rounding, after the target's top
    // byte is masked off.
    for (int i = 0; i < 4; ++i) {
      const uint32_t got = target.pixels[static_cast<size_t>(i)] & 0xFFFFFF;
      for (int shift : {0, 8, 16}) {
        EXPECT_NEAR(static_cast<int>((c.expected >> shift) & 0xFF),
                    static_cast<int>((got >> shift) & 0xFF), 1);
      }
    }
  }
}

TEST(AlphaBlendTest, ScalesIntoTheDestinationRectangleWithinItsClip) {
  Canvas source(2, 1, GdiPixelFormat::ARGB8888, 0);
  source.pixels = {0xFFFF0000u, 0xFF00FF00u};
  Canvas target(6, 2, GdiPixelFormat::XRGB8888, 0);
  // Two source pixels are stretched into 4 by 2 at x=2, so each covers a 2 by 2 block: red at x 2
  // and 3, green at x 4 and 5. x 1 is untouched.
  ASSERT_TRUE(AlphaBlend(target.dc, 2, 0, 4, 2, source.dc, 0, 0, 2, 1, Blend(255, AC_SRC_ALPHA)));
  EXPECT_EQ(0u, target.At(1, 0));
  EXPECT_EQ(0xFF0000u, target.At(2, 1) & 0xFFFFFF);
  EXPECT_EQ(0xFF0000u, target.At(3, 0) & 0xFFFFFF);
  EXPECT_EQ(0x00FF00u, target.At(4, 0) & 0xFFFFFF);
  EXPECT_EQ(0x00FF00u, target.At(5, 1) & 0xFFFFFF);
  // Reaching past the destination's edge is cut there.
  ASSERT_TRUE(AlphaBlend(target.dc, 5, 0, 4, 2, source.dc, 0, 0, 2, 1, Blend(255, AC_SRC_ALPHA)));
  // The destination from 5 to 9 is cut to column 5, which maps to the first source pixel, the red
  // one.
  EXPECT_EQ(0xFF0000u, target.At(5, 0) & 0xFFFFFF);
}

TEST(AlphaBlendTest, RefusesBadArguments) {
  Canvas source(2, 2, GdiPixelFormat::ARGB8888, 0xFF000000u);
  Canvas opaque(2, 2, GdiPixelFormat::XRGB8888, 0);
  Canvas target(2, 2, GdiPixelFormat::XRGB8888, 0x00FFFFFFu);
  const BLENDFUNCTION blend = Blend(255, AC_SRC_ALPHA);
  // In order, the refused cases are: a source rectangle reaching past the source's width, a zero
  // destination width, a negative source width, per-pixel alpha asked of a source without alpha,
  // and a handle that is no DC. None of them writes to the target.
  EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 2, 2, source.dc, 1, 0, 2, 2, blend));
  EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 0, 2, source.dc, 0, 0, 2, 2, blend));
  EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 2, 2, source.dc, 0, 0, -2, 2, blend));
  EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 2, 2, opaque.dc, 0, 0, 2, 2, blend));
  EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 2, 2, reinterpret_cast<HDC>(0x77), 0, 0, 2, 2, blend));
  EXPECT_EQ(std::vector<uint32_t>(4, 0x00FFFFFFu), target.pixels);
}

}  // namespace
