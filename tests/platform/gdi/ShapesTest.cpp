/*
 * Checks GDI lines, rectangles, ellipses, polygons, SetPixel and FillRect pixel by pixel on an
 * XRGB8888 canvas. ShapeCanvas adds a pen and a brush the test owns to the support Canvas. Each
 * test draws through the canvas's DC and reads the result back with ColorAt, Inked, InkBounds or
 * ExpectExactly. The expectations take a fresh canvas to read white (0xFFFFFF) and to draw with a
 * black pen.
 */
#include <gtest/gtest.h>

#include "support/Canvas.h"

namespace {

using testing_support::Canvas;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A canvas with a pen and a brush of its own selected.
class ShapeCanvas : public Canvas {
 public:
  ShapeCanvas(int width, int height, POINT origin = POINT{0, 0})
      : Canvas(width, height, platform::GdiPixelFormat::XRGB8888, origin) {}
  // Release runs before the deletes, so the DC is let go of before the pen and brush it had
  // selected are deleted.
  ~ShapeCanvas() {
    Release();
    if (m_pen) DeleteObject(m_pen);
    if (m_brush) DeleteObject(m_brush);
  }
  // The new pen is selected before the old one is deleted, so the old one is no longer selected in
  // the DC when DeleteObject runs.
  void Pen(int width, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, width, color);
    SelectObject(Dc(), pen);
    if (m_pen) DeleteObject(m_pen);
    m_pen = pen;
  }
  void Brush(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    SelectObject(Dc(), brush);
    if (m_brush) DeleteObject(m_brush);
    m_brush = brush;
  }
  // MoveToEx sets the current position and LineTo draws from it, leaving out (x1, y1), as the
  // WideLines cases expect.
  void Line(int x0, int y0, int x1, int y1) {
    MoveToEx(Dc(), x0, y0, nullptr);
    LineTo(Dc(), x1, y1);
  }

 private:
  HPEN m_pen = nullptr;
  HBRUSH m_brush = nullptr;
};

// covered has right and bottom exclusive, as ExpectExactly reads every rectangle here.
struct LineCase {
  const char* name;
  int width;
  POINT from, to;
  RECT covered;
};

class WideLines : public ::testing::TestWithParam<LineCase> {};

// Flat ends, the end point left out; across the line width w covers x - w / 2 ... + w - 1.
TEST_P(WideLines, CoverExactlyTheirBand) {
  const LineCase& c = GetParam();
  ShapeCanvas canvas(40, 40);
  canvas.Pen(c.width, kRed);
  canvas.Line(c.from.x, c.from.y, c.to.x, c.to.y);
  canvas.ExpectExactly({c.covered}, kRed);
}

// Worked case right5: y = 10 and w = 5 give rows 10 - 2 = 8 through 8 + 5 - 1 = 12, so top 8 and
// bottom 13. Leftward lines keep their start and drop their end, so left1 covers x 6 to 15. Width
// 0 draws like width 1, and a line to its own start draws nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, WideLines,
    ::testing::Values(LineCase{"right1", 1, {5, 10}, {15, 10}, {5, 10, 15, 11}},
                      LineCase{"left1", 1, {15, 10}, {5, 10}, {6, 10, 16, 11}},
                      LineCase{"down1", 1, {8, 2}, {8, 9}, {8, 2, 9, 9}},
                      LineCase{"up1", 1, {8, 9}, {8, 2}, {8, 3, 9, 10}},
                      LineCase{"right5", 5, {5, 10}, {15, 10}, {5, 8, 15, 13}},
                      LineCase{"left5", 5, {15, 10}, {5, 10}, {6, 8, 16, 13}},
                      LineCase{"down5", 5, {8, 2}, {8, 9}, {6, 2, 11, 9}},
                      LineCase{"right12", 12, {5, 20}, {25, 20}, {5, 14, 25, 26}},
                      LineCase{"down12", 12, {20, 5}, {20, 25}, {14, 5, 26, 25}},
                      LineCase{"up12", 12, {20, 25}, {20, 5}, {14, 6, 26, 26}},
                      LineCase{"width0", 0, {5, 10}, {15, 10}, {5, 10, 15, 11}},
                      LineCase{"point", 5, {10, 10}, {10, 10}, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// dx = 10 exceeds dy = 5, so there is one pixel in each column from 2 to 11, and (12, 7) stays
// white.
TEST(Lines, ThinDiagonalHasOnePixelPerStepAndLeavesOutItsEnd) {
  ShapeCanvas canvas(20, 20);
  canvas.Line(2, 2, 12, 7);
  const std::vector<POINT> ink = canvas.Inked();
  EXPECT_EQ(ink.size(), 10u);
  for (int x = 2; x < 12; ++x) {
    int inColumn = 0;
    for (const POINT& p : ink) inColumn += p.x == x;
    EXPECT_EQ(inColumn, 1) << x;
  }
  EXPECT_EQ(canvas.ColorAt(2, 2), 0u);
  EXPECT_EQ(canvas.ColorAt(12, 7), 0xFFFFFFu);
}

// The second LineTo starts where the first ended, so (10, 2), left out by the first segment, is
// drawn by the second. MoveToEx hands back the previous position, (10, 8).
TEST(Lines, LineToMovesThePositionAndChainsWithoutGaps) {
  ShapeCanvas canvas(20, 20);
  MoveToEx(canvas.Dc(), 2, 2, nullptr);
  LineTo(canvas.Dc(), 10, 2);
  LineTo(canvas.Dc(), 10, 8);
  POINT position;
  MoveToEx(canvas.Dc(), 0, 0, &position);
  EXPECT_EQ(position.x, 10);
  EXPECT_EQ(position.y, 8);
  canvas.ExpectExactly({{2, 2, 10, 3}, {10, 2, 11, 8}}, 0x000000);
}

// Ends near the int limits must be clipped before any pixel is stepped. The width-3 vertical line
// covers x 4 to 6 by the band rule, over the full height.
TEST(Lines, HugeCoordinatesAreClippedQuickly) {
  ShapeCanvas canvas(10, 10);
  canvas.Line(-2000000000, 5, 2000000000, 5);
  canvas.Pen(3, kRed);
  canvas.Line(5, -2000000000, 5, 2000000000);
  EXPECT_EQ(canvas.ColorAt(0, 5), 0x000000u);
  EXPECT_EQ(canvas.ColorAt(4, 0), kRed);
  EXPECT_EQ(canvas.ColorAt(6, 9), kRed);
}

// The outline covers x 2 to 11 and y 3 to 8, and the blue fill is what is left inside it, {3, 4,
// 11, 8}.
TEST(Rectangles, PenOutlinesBrushFillsRightAndBottomLeftOut) {
  ShapeCanvas canvas(20, 20);
  canvas.Brush(kBlue);
  Rectangle(canvas.Dc(), 2, 3, 12, 9);
  canvas.ExpectImage([](int x, int y) -> COLORREF {
    if (Canvas::Within({{3, 4, 11, 8}}, x, y)) return kBlue;
    if (Canvas::Within({{2, 3, 12, 9}}, x, y)) return 0x000000;
    return 0xFFFFFF;
  });
}

// Worked edges: left x 5 gives 3 to 6, right pixel 19 gives 17 to 20, so bounds right is 21. The
// bottom pixel 14 gives 12 to 15, so bounds bottom is 16.
TEST(Rectangles, WidePenLiesAcrossTheEdgeAndNullPenLeavesTheBrush) {
  ShapeCanvas canvas(30, 30);
  canvas.Pen(4, kRed);
  canvas.Brush(kBlue);
  Rectangle(canvas.Dc(), 5, 5, 20, 15);
  // Across the edge pixels 5 and 19 (and 5 and 14): from 2 pixels before to 1 after.
  EXPECT_EQ(canvas.InkBounds().left, 3);
  EXPECT_EQ(canvas.InkBounds().right, 21);
  EXPECT_EQ(canvas.InkBounds().top, 3);
  EXPECT_EQ(canvas.InkBounds().bottom, 16);
  EXPECT_EQ(canvas.ColorAt(6, 6), kRed);
  EXPECT_EQ(canvas.ColorAt(7, 7), kBlue);
  EXPECT_EQ(canvas.ColorAt(16, 11), kBlue);
  EXPECT_EQ(canvas.ColorAt(17, 11), kRed);
  EXPECT_EQ(canvas.ColorAt(16, 12), kRed);

  ShapeCanvas hollow(30, 30);
  // With NULL_PEN the brush alone covers the whole box, right and bottom still exclusive.
  SelectObject(hollow.Dc(), GetStockObject(NULL_PEN));
  hollow.Brush(kBlue);
  Rectangle(hollow.Dc(), 12, 8, 2, 3);  // corners in any order
  hollow.ExpectExactly({{2, 3, 12, 8}}, kBlue);
}

// The pen reaches the midpoint of every edge of the box, as at (4, 11) and (14, 6). With pixels 4
// to 23 and 6 to 15, the mirror of x is 4 + 23 - x = 27 - x and the mirror of y is 6 + 15 - y = 21
// - y.
TEST(Ellipses, StayInTheirBoxAndTouchEveryEdge) {
  ShapeCanvas canvas(30, 30);
  canvas.Brush(kBlue);
  Ellipse(canvas.Dc(), 4, 6, 24, 16);
  const RECT bounds = canvas.InkBounds();
  EXPECT_EQ(bounds.left, 4);
  EXPECT_EQ(bounds.top, 6);
  EXPECT_EQ(bounds.right, 24);
  EXPECT_EQ(bounds.bottom, 16);
  EXPECT_EQ(canvas.ColorAt(14, 11), kBlue);
  EXPECT_EQ(canvas.ColorAt(4, 11), 0u);
  EXPECT_EQ(canvas.ColorAt(14, 6), 0u);
  EXPECT_EQ(canvas.ColorAt(4, 6), 0xFFFFFFu);  // the box's corner is outside
  // Symmetric about the box's centre.
  for (const POINT& p : canvas.Inked()) {
    EXPECT_EQ(canvas.ColorAt(27 - p.x, p.y), canvas.ColorAt(p.x, p.y));
    EXPECT_EQ(canvas.ColorAt(p.x, 21 - p.y), canvas.ColorAt(p.x, p.y));
  }
}

// The outline still lies at pixels 0 and 19, the box's first and last.
TEST(Ellipses, NullBrushLeavesTheInsideAlone) {
  ShapeCanvas canvas(30, 30);
  SelectObject(canvas.Dc(), GetStockObject(NULL_BRUSH));
  Ellipse(canvas.Dc(), 0, 0, 20, 20);
  EXPECT_EQ(canvas.ColorAt(10, 10), 0xFFFFFFu);
  EXPECT_EQ(canvas.ColorAt(0, 10), 0u);
  EXPECT_EQ(canvas.ColorAt(19, 10), 0u);
  EXPECT_EQ(canvas.ColorAt(10, 19), 0u);
}

// The vertices are drawn by the red pen, and a star tip such as (20, 8) is filled blue. Polygon
// returns FALSE for fewer than two points.
TEST(Polygons, FillByTheAlternateRuleInsideTheOutline) {
  ShapeCanvas canvas(40, 40);
  canvas.Brush(kBlue);
  canvas.Pen(1, kRed);
  // A five-pointed star drawn in one stroke: its centre is crossed twice, so it stays empty.
  const POINT star[] = {{20, 2}, {31, 36}, {2, 15}, {38, 15}, {9, 36}};
  EXPECT_TRUE(Polygon(canvas.Dc(), star, 5));
  EXPECT_EQ(canvas.ColorAt(20, 22), 0xFFFFFFu);
  EXPECT_EQ(canvas.ColorAt(20, 8), kBlue);
  EXPECT_EQ(canvas.ColorAt(20, 2), kRed);
  EXPECT_EQ(canvas.ColorAt(9, 36), kRed);
  EXPECT_FALSE(Polygon(canvas.Dc(), star, 1));
  EXPECT_FALSE(Polygon(canvas.Dc(), star, 0));
}

// With NULL_PEN the polygon fills exactly the area Rectangle fills for the same corners, right and
// bottom left out.
TEST(Polygons, RectangularPolygonFillsLikeTheGdiRectangle) {
  ShapeCanvas canvas(20, 20);
  SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
  canvas.Brush(kBlue);
  const POINT square[] = {{2, 3}, {12, 3}, {12, 9}, {2, 9}};
  Polygon(canvas.Dc(), square, 4);
  canvas.ExpectExactly({{2, 3, 12, 9}}, kBlue);
}

// SetPixel returns the colour it wrote. For x = 5 on a 5-wide canvas, or for x = -1, it returns
// CLR_INVALID and writes nothing.
TEST(Pixels, SetPixelWritesOnePixel) {
  ShapeCanvas canvas(5, 5);
  EXPECT_EQ(SetPixel(canvas.Dc(), 2, 3, kRed), kRed);
  EXPECT_EQ(SetPixel(canvas.Dc(), 5, 0, kRed), CLR_INVALID);
  EXPECT_EQ(SetPixel(canvas.Dc(), -1, 0, kRed), CLR_INVALID);
  canvas.ExpectExactly({{2, 3, 3, 4}}, kRed);
}

// NULL_BRUSH succeeds without drawing. A pen handle is refused as a brush.
TEST(Pixels, FillRectWithTheNullBrushDrawsNothing) {
  ShapeCanvas canvas(5, 5);
  const RECT all{0, 0, 5, 5};
  EXPECT_TRUE(FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
  EXPECT_FALSE(FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_PEN))));
  EXPECT_TRUE(canvas.Inked().empty());
}

}  // namespace
