/*
 * Checks the rectangle helpers of the Win32 and ATL headers: a rectangle excludes its right and
 * bottom edges, rectangles that only touch do not intersect, and CRect, CPoint and CSize add up as
 * expected.
 */
#include <gtest/gtest.h>

#include <atltypes.h>

namespace {

TEST(Rect, PtInRectTakesLeftAndTopButNotRightAndBottom) {
  const RECT r{10, 20, 30, 40};
  // For {10, 20, 30, 40}, x from 10 to 29 and y from 20 to 39 lie inside.
  EXPECT_TRUE(PtInRect(&r, POINT{10, 20}));
  EXPECT_TRUE(PtInRect(&r, POINT{29, 39}));
  EXPECT_FALSE(PtInRect(&r, POINT{30, 39}));
  EXPECT_FALSE(PtInRect(&r, POINT{29, 40}));
  EXPECT_FALSE(PtInRect(&r, POINT{9, 20}));
}

TEST(Rect, IntersectRectOfTouchingRectanglesIsEmpty) {
  const RECT a{0, 0, 10, 10}, touching{10, 0, 20, 10}, overlapping{5, 5, 15, 15};
  RECT out{1, 1, 1, 1};
  EXPECT_FALSE(IntersectRect(&out, &a, &touching));
  EXPECT_TRUE(IsRectEmpty(&out));
  EXPECT_TRUE(IntersectRect(&out, &a, &overlapping));
  EXPECT_EQ(CRect(out), CRect(5, 5, 10, 10));
}

TEST(Rect, OffsetAndCRectHelpers) {
  CRect r(0, 0, 101, 30);
  r.OffsetRect(190, 165);
  // Every edge moves: 0+190, 0+165, 101+190=291 and 30+165=195, so the width and height stay 101
  // and 30.
  EXPECT_EQ(r, CRect(190, 165, 291, 195));
  EXPECT_EQ(r.Width(), 101);
  EXPECT_EQ(r.Height(), 30);
  EXPECT_EQ(CPoint(1, 2) + CSize(3, 4), CPoint(4, 6));
  EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));
}

}  // namespace
