#include <gtest/gtest.h>

#include "gdi/GdiAccounting.h"
#include "support/Canvas.h"

namespace {

using platform::GdiPixelFormat;
using testing_support::Canvas;

TEST(MemoryDC, FreshDCHasTheDefaults) {
  Canvas canvas(8, 8);
  HDC dc = canvas.Dc();
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  POINT position{-1, -1};
  MoveToEx(dc, 3, 4, &position);
  EXPECT_EQ(position.x, 0);
  EXPECT_EQ(position.y, 0);
  EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), 0x000000u);
  EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), 0xFFFFFFu);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
}

TEST(MemoryDC, RefusesBadBuffersAndStaleHandles) {
  uint8_t pixels[64] = {};
  EXPECT_EQ(platform::CreateMemoryDC({nullptr, 4, 4, 16, GdiPixelFormat::XRGB8888}, {0, 0}, {0, 0, 4, 4}), nullptr);
  EXPECT_EQ(platform::CreateMemoryDC({pixels, 4, 4, 8, GdiPixelFormat::XRGB8888}, {0, 0}, {0, 0, 4, 4}), nullptr);
  EXPECT_EQ(platform::CreateMemoryDC({pixels, 0, 4, 16, GdiPixelFormat::XRGB8888}, {0, 0}, {0, 0, 4, 4}), nullptr);

  HDC dc = platform::CreateMemoryDC({pixels, 4, 4, 16, GdiPixelFormat::XRGB8888}, {0, 0}, {0, 0, 4, 4});
  ASSERT_NE(dc, nullptr);
  EXPECT_TRUE(platform::DeleteMemoryDC(dc));
  EXPECT_FALSE(platform::DeleteMemoryDC(dc));
  EXPECT_FALSE(platform::GetMemoryDCTarget(dc, nullptr, nullptr, nullptr));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), nullptr);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_FALSE(LineTo(dc, 2, 2));
  EXPECT_EQ(SetPixel(dc, 1, 1, 0), CLR_INVALID);
}

TEST(MemoryDC, OriginMovesAndClipCutsTheDrawing) {
  // A window DC: client area at (10, 5) of a 40 x 30 framebuffer, 20 x 20 pixels.
  std::vector<uint32_t> frame(40 * 30, 0x00FFFFFF);
  const platform::PixelBuffer buffer{reinterpret_cast<uint8_t*>(frame.data()), 40, 30, 160,
                                     GdiPixelFormat::XRGB8888};
  HDC dc = platform::CreateMemoryDC(buffer, POINT{10, 5}, RECT{10, 5, 30, 25});
  ASSERT_NE(dc, nullptr);
  platform::PixelBuffer target;
  POINT origin;
  RECT clip;
  ASSERT_TRUE(platform::GetMemoryDCTarget(dc, &target, &origin, &clip));
  EXPECT_EQ(target.pixels, buffer.pixels);
  EXPECT_EQ(origin.x, 10);
  EXPECT_EQ(origin.y, 5);
  EXPECT_EQ(clip.left, 10);
  EXPECT_EQ(clip.bottom, 25);

  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT everything{-100, -100, 100, 100};
  EXPECT_TRUE(FillRect(dc, &everything, red));
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(0, 0, 255)), RGB(0, 0, 255));
  EXPECT_EQ(SetPixel(dc, 20, 0, RGB(0, 0, 255)), CLR_INVALID);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inClip = x >= 10 && x < 30 && y >= 5 && y < 25;
      const uint32_t expected = x == 10 && y == 5 ? 0x000000FF : inClip ? 0x00FF0000 : 0x00FFFFFF;
      ASSERT_EQ(frame[y * 40 + x], expected) << x << ", " << y;
    }
  }
  EXPECT_TRUE(platform::DeleteMemoryDC(dc));
  EXPECT_TRUE(DeleteObject(red));
}

TEST(MemoryDC, ClipIsCutToTheBuffer) {
  uint32_t pixels[16] = {};
  HDC dc = platform::CreateMemoryDC({reinterpret_cast<uint8_t*>(pixels), 4, 4, 16, GdiPixelFormat::XRGB8888},
                                    {0, 0}, {-5, 2, 50, 1});
  RECT clip;
  ASSERT_TRUE(platform::GetMemoryDCTarget(dc, nullptr, nullptr, &clip));
  EXPECT_EQ(clip.left, 0);
  EXPECT_EQ(clip.right, 4);
  EXPECT_TRUE(IsRectEmpty(&clip));
  platform::DeleteMemoryDC(dc);
}

struct FormatCase {
  GdiPixelFormat format;
  COLORREF color;
  uint32_t raw;
};

class MemoryDCFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MemoryDCFormat, WritesTheColourInTheBuffersFormat) {
  Canvas canvas(4, 2, GetParam().format);
  HBRUSH brush = CreateSolidBrush(GetParam().color);
  const RECT rect{1, 0, 3, 2};
  FillRect(canvas.Dc(), &rect, brush);
  EXPECT_EQ(canvas.Raw(1, 0), GetParam().raw);
  EXPECT_EQ(canvas.Raw(2, 1), GetParam().raw);
  EXPECT_EQ(canvas.Raw(0, 0), GetParam().format == GdiPixelFormat::RGB565 ? 0xFFFFu : 0xFFFFFFFFu);
  EXPECT_EQ(canvas.Raw(3, 1), GetParam().format == GdiPixelFormat::RGB565 ? 0xFFFFu : 0xFFFFFFFFu);
  DeleteObject(brush);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MemoryDCFormat,
    ::testing::Values(FormatCase{GdiPixelFormat::RGB565, RGB(255, 0, 0), 0xF800},
                      FormatCase{GdiPixelFormat::RGB565, RGB(0, 255, 0), 0x07E0},
                      FormatCase{GdiPixelFormat::RGB565, RGB(8, 4, 255), 0x083F},
                      FormatCase{GdiPixelFormat::XRGB8888, RGB(255, 0, 0), 0x00FF0000},
                      FormatCase{GdiPixelFormat::XRGB8888, RGB(1, 2, 3), 0x00010203},
                      FormatCase{GdiPixelFormat::ARGB8888, RGB(0, 0, 255), 0xFF0000FF}));

TEST(MemoryDC, DCsAreCounted) {
  const platform::GdiCounts before = platform::GetGdiCounts();
  {
    Canvas a(2, 2), b(2, 2);
    EXPECT_EQ(platform::GetGdiCounts().dcs.Alive(), before.dcs.Alive() + 2);
  }
  const platform::GdiCounts after = platform::GetGdiCounts();
  EXPECT_EQ(after.dcs.created, before.dcs.created + 2);
  EXPECT_EQ(after.dcs.Alive(), before.dcs.Alive());
}

TEST(SysColor, WindowIsWhiteWithOrWithoutTheIndexFlag) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW | SYS_COLOR_INDEX_FLAG), 0xFFFFFFu);
  EXPECT_EQ(GetSysColor(0x40000005), 0xFFFFFFu);
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), 0x000000u);
  EXPECT_EQ(GetSysColor(1000), 0u);
}

}  // namespace
