/*
 * Checks the shape, pixel and text calls of CKwPigs by drawing on a canvas and comparing the
 * pixels, either with exact inked rectangles or with a reference picture painted by plain GDI
 * calls on an image of the same size. PigsImage and Image are the two sides of most comparisons,
 * and the PigsTest fixture's Calls() and Counts() read the GDI call and object tallies. That lets
 * a test prove that a method left the width at 1 without a later call, or that it deleted a font.
 * Each case makes its own Canvas and CKwPigs, and Attach comes before any drawing.
 */
#include <memory>

#include "KwAngles.h"
#include "support/PigsFixture.h"

namespace {

using testing_support::Canvas;
using testing_support::PigsTest;
using testing_support::Image;
using testing_support::PigsImage;
using testing_support::WithPenAndBrush;

// A COLORREF keeps red in its lowest byte and blue in its third, so 0x0000FF is red and 0xFF0000
// is blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// One pen width and the four rectangles that the frame's lines should ink, and nothing else.
struct FrameCase {
  int penWidth;
  std::vector<RECT> lines;  // top, bottom, left, right
};

class OutlineBox : public PigsTest, public ::testing::WithParamInterface<FrameCase> {};

// Box (100, 50, 200, 100): the horizontal lines reach over the vertical ones, so the frame
// closes exactly at every corner.
TEST_P(OutlineBox, DrawsFourLinesThatCloseTheFrame) {
  // Box takes a corner, a width and a height, so (100, 50, 200, 100) frames (100, 50)-(300, 150)
  // on a 320 x 170 canvas with room for the widest pen.
  Canvas canvas(320, 170);
  CKwPigs pigs;
  pigs.Attach(canvas.Dc());
  pigs.SetWidth(GetParam().penWidth);
  pigs.Box(100, 50, 200, 100, 0);
  canvas.ExpectExactly(GetParam().lines, 0x000000);
  // MoveToEx hands back the position it replaces, which shows that Box leaves the DC's current
  // point on the lower right corner (300, 150).
  POINT position;
  MoveToEx(canvas.Dc(), 0, 0, &position);
  EXPECT_EQ(position.x, 300);
  EXPECT_EQ(position.y, 150);
}

// The name generator turns each case into a test suffix such as Width12.
INSTANTIATE_TEST_SUITE_P(
    PenWidths, OutlineBox,
    ::testing::Values(
        // Width 12, the picture frame: (94, 50)-(306, 50), (94, 150)-(306, 150),
        // (100, 50)-(100, 150), (300, 50)-(300, 150), six pixels over on each side.
        FrameCase{12, {{94, 44, 306, 56}, {94, 144, 306, 156}, {94, 50, 106, 150}, {294, 50, 306, 150}}},
        // Width 5: the horizontal lines run from 98 to 303, two over on the left, three on the right.
        FrameCase{5, {{98, 48, 303, 53}, {98, 148, 303, 153}, {98, 50, 103, 150}, {298, 50, 303, 150}}},
        FrameCase{1, {{100, 50, 301, 51}, {100, 150, 301, 151}, {100, 50, 101, 150}, {300, 50, 301, 150}}}),
    [](const auto& info) { return "Width" + std::to_string(info.param.penWidth); });

// Any fill but 0 paints the whole 100 x 50 rectangle in the object's colour, including a negative
// fill.
TEST_F(PigsTest, FilledBoxIsTheRectangleForAnyFillButZero) {
  for (int fill : {1, 2, -1}) {
    Canvas canvas(130, 80);
    CKwPigs pigs;
    pigs.Attach(canvas.Dc());
    pigs.SetColor(kRed);
    pigs.Box(10, 20, 100, 50, fill);
    canvas.ExpectExactly({{10, 20, 110, 70}}, kRed);
  }
  // The CRect form must draw the same pixels as the corner, width and height form, filled and
  // outlined. It must also leave the caller's rectangle unchanged.
  const auto intForm = PigsImage(130, 80, [](CKwPigs& pigs) { pigs.Box(10, 20, 100, 50, 1); });
  CRect rect(10, 20, 110, 70);
  const auto rectForm = PigsImage(130, 80, [&](CKwPigs& pigs) { pigs.Box(rect, 1); });
  EXPECT_EQ(rectForm, intForm);
  EXPECT_EQ(rect, CRect(10, 20, 110, 70));
  const auto rectOutline = PigsImage(130, 80, [&](CKwPigs& pigs) {
    pigs.SetWidth(5);
    pigs.Box(rect, 0);
  });
  const auto intOutline = PigsImage(130, 80, [](CKwPigs& pigs) {
    pigs.SetWidth(5);
    pigs.Box(10, 20, 100, 50, 0);
  });
  EXPECT_EQ(rectOutline, intOutline);
}

// The reference polygon is drawn with a one-pixel blue pen and a blue brush. The same POINT{30,
// 30} is passed as in PigsBlueImage, so both pictures share it.
std::vector<COLORREF> PolygonImage(std::vector<POINT> points) {
  return Image(
      60, 60,
      [&](HDC dc) {
        WithPenAndBrush(dc, 1, kBlue, [&] { Polygon(dc, points.data(), static_cast<int>(points.size())); });
      },
      POINT{30, 30});
}

// Sets the object's colour to blue before the test's drawing, to match the reference polygon's pen
// and brush.
std::vector<COLORREF> PigsBlueImage(const std::function<void(CKwPigs&)>& draw) {
  return PigsImage(
      60, 60,
      [&](CKwPigs& pigs) {
        pigs.SetColor(kBlue);
        draw(pigs);
      },
      POINT{30, 30});
}

// The second and third corners turn about the first by the angle in radians. With PI / 2, (10, 0)
// goes to (0, 10) and (0, 10) goes to (-10, 0).
TEST_F(PigsTest, TriangleTurnsAboutItsFirstCorner) {
  const auto turned = PigsBlueImage([](CKwPigs& pigs) { pigs.Triangle(0, 0, 10, 0, 0, 10, PI / 2, false); });
  EXPECT_EQ(turned, PolygonImage({{0, 0}, {0, 10}, {-10, 0}}));
  const auto still = PigsBlueImage([](CKwPigs& pigs) { pigs.Triangle(0, 0, 10, 0, 0, 10, 0.0, true); });
  EXPECT_EQ(still, PolygonImage({{0, 0}, {10, 0}, {0, 10}}));
  EXPECT_NE(turned, still);
}

// The origin (-10, -10) first moves the corners to (-5, -5), (5, -5) and (-5, 5). The last two
// then turn by PI / 2 about (-5, -5), giving (-5, 5) and (-15, -5).
TEST_F(PigsTest, OffsetTriangleTurnsAboutItsFirstCornerNotTheOrigin) {
  const auto offset = PigsBlueImage(
      [](CKwPigs& pigs) { pigs.Triangle(-10, -10, 5, 5, 15, 5, 5, 15, PI / 2, false); });
  EXPECT_EQ(offset, PolygonImage({{-5, -5}, {-5, 5}, {-15, -5}}));
}

// Each point is moved by the origin: (12, 2) plus (-6, -8) gives (6, -6). A count of 0 or a
// negative count draws nothing at all.
TEST_F(PigsTest, PolygonOfAnOriginDrawsThePointsMoved) {
  CPoint points[] = {{0, 0}, {12, 2}, {4, 14}};
  const auto moved = PigsBlueImage([&](CKwPigs& pigs) { pigs.Polygon(CPoint(-6, -8), points, 3, false); });
  EXPECT_EQ(moved, PolygonImage({{-6, -8}, {6, -6}, {-2, 6}}));
  EXPECT_EQ(points[1], CPoint(12, 2));  // the caller's points stay
  const auto plain = PigsBlueImage([&](CKwPigs& pigs) { pigs.Polygon(points, 3, true); });
  EXPECT_EQ(plain, PolygonImage({{0, 0}, {12, 2}, {4, 14}}));
  const auto blank = PigsBlueImage([](CKwPigs&) {});
  EXPECT_EQ(PigsBlueImage([&](CKwPigs& pigs) { pigs.Polygon(CPoint(1, 1), points, 0, false); }), blank);
  EXPECT_EQ(PigsBlueImage([&](CKwPigs& pigs) { pigs.Polygon(points, -2, false); }), blank);
}

// The shaft drawn with a pen of the width, the head with a one-pixel pen and a brush of
// headFill.
std::vector<COLORREF> ArrowImage(POINT from, POINT tip, int width, POINT left, POINT right,
                                 COLORREF headFill = 0) {
  // The head is drawn after the shaft, once WithPenAndBrush has put the DC's own pen back.
  return Image(220, 220, [&](HDC dc) {
    WithPenAndBrush(dc, width, 0, [&] {
      MoveToEx(dc, from.x, from.y, nullptr);
      LineTo(dc, tip.x, tip.y);
    });
    HBRUSH fill = CreateSolidBrush(headFill);
    HGDIOBJ previous = SelectObject(dc, fill);
    const POINT head[] = {tip, left, right};
    Polygon(dc, head, 3);
    // The brush is deselected before it is deleted, because GDI does not delete a brush that is
    // still selected into a DC.
    SelectObject(dc, previous);
    DeleteObject(fill);
  });
}

// The angle is in degrees, clockwise from straight up. At 90 with width 3 and length 40, the tip
// lies 40 to the right at (140, 100), and the head's base lies 10 back with a half base of 7.
TEST_F(PigsTest, ArrowPointsClockwiseFromUp) {
  const auto right = PigsImage(220, 220, [](CKwPigs& pigs) { pigs.Arrow(CPoint(100, 100), 3, 40, 90.0); });
  EXPECT_EQ(right, ArrowImage({100, 100}, {140, 100}, 3, {130, 93}, {130, 107}));
  const auto up = PigsImage(220, 220, [](CKwPigs& pigs) {
    pigs.Arrow(CPoint(100, 100), 3, 40, 0.0);
    const int64_t calls = Calls();
    // SetWidth returns the width it replaces. Since 1 comes back with no GDI call, Arrow put the
    // width back to 1 itself.
    EXPECT_EQ(pigs.SetWidth(1), 1);  // the width is left at 1
    EXPECT_EQ(Calls(), calls);
  });
  EXPECT_EQ(up, ArrowImage({100, 100}, {100, 60}, 3, {93, 70}, {107, 70}));
}

TEST_F(PigsTest, ArrowHeadGrowsWithTheShaftWidth) {
  // In the table the half base is 2.5 times the width and the length ten thirds of it, fractions
  // dropped: width 1 gives 2 and 3, width 15 gives 37 and 50. Width 0 gives a head of no size.
  const struct {
    int width, f, g;  // half base, length
  } cases[] = {{1, 2, 3}, {3, 7, 10}, {12, 30, 40}, {15, 37, 50}, {0, 0, 0}};
  for (const auto& c : cases) {
    const auto drawn = PigsImage(220, 220, [&](CKwPigs& pigs) { pigs.Arrow(CPoint(40, 100), c.width, 150, 90.0); });
    // Width 1 changes no width, so the head is filled with the DC's own white brush.
    const COLORREF fill = c.width == 1 ? 0xFFFFFF : 0x000000;
    EXPECT_EQ(drawn, ArrowImage({40, 100}, {190, 100}, c.width, {190 - c.g, 100 - c.f},
                                {190 - c.g, 100 + c.f}, fill))
        << "width " << c.width;
  }
}

// Cross(50, 50, 10, 3) draws the diagonals of the square reaching 10 each way from (50, 50) with a
// 3-pixel pen, then returns the width to 1 without a further GDI call.
TEST_F(PigsTest, CrossIsTwoDiagonalsInTheWidthThenTheWidthIsBack) {
  const auto cross = PigsImage(100, 100, [](CKwPigs& pigs) {
    pigs.Cross(50, 50, 10, 3);
    const int64_t calls = Calls();
    EXPECT_EQ(pigs.SetWidth(1), 1);
    EXPECT_EQ(Calls(), calls);
  });
  const auto expected = Image(100, 100, [](HDC dc) {
    WithPenAndBrush(dc, 3, 0, [&] {
      MoveToEx(dc, 40, 40, nullptr);
      LineTo(dc, 60, 60);
      MoveToEx(dc, 60, 40, nullptr);
      LineTo(dc, 40, 60);
    });
  });
  EXPECT_EQ(cross, expected);
  // The picture is stored row by row 100 wide, so [50 * 100 + 50] is the centre where the
  // diagonals meet and must be black. Pixel (45, 50) lies between the diagonals and must stay
  // white.
  EXPECT_EQ(cross[50 * 100 + 50], 0u);
  EXPECT_EQ(cross[50 * 100 + 45], 0xFFFFFFu);
}

// An outline circle of radius 10 about (15, 15) inks only its rim in red, so the centre stays
// white while the left edge x = 5 is red.
TEST_F(PigsTest, CircleLeavesItsBrushSelectedForTheShapesAfterIt) {
  Canvas canvas(60, 30);
  CKwPigs pigs;
  pigs.Attach(canvas.Dc());
  pigs.SetColor(kRed);
  pigs.Circle(15, 15, 10, false);
  EXPECT_EQ(canvas.ColorAt(15, 15), 0xFFFFFFu);
  EXPECT_EQ(canvas.ColorAt(5, 15), kRed);
  EXPECT_EQ(canvas.ColorAt(24, 15), kRed);
  EXPECT_EQ(canvas.ColorAt(25, 15), 0xFFFFFFu);  // right edge left out
  // Fill 1 would fill, but the brush the hollow circle left selected keeps the box's inside (40,
  // 15) white. The filled circle that follows paints it red again.
  pigs.Box(30, 5, 20, 20, 1);                     // hollow now
  EXPECT_EQ(canvas.ColorAt(40, 15), 0xFFFFFFu);
  EXPECT_EQ(canvas.ColorAt(30, 15), kRed);
  pigs.Circle(40, 15, 5, true);
  EXPECT_EQ(canvas.ColorAt(40, 15), kRed);
}

// Mode 1 draws the ellipse bounded by the centre plus and minus the radii, (8, 14)-(32, 26), the
// same as EllipseRect with that box. Any other mode makes no GDI call.
TEST_F(PigsTest, EllipseDrawsInModeOneOnly) {
  const auto mode1 = PigsImage(40, 40, [](CKwPigs& pigs) { pigs.Ellipse(20, 20, 12, 6, 1); });
  EXPECT_EQ(mode1, Image(40, 40, [](HDC dc) { Ellipse(dc, 8, 14, 32, 26); }));
  const auto rect = PigsImage(40, 40, [](CKwPigs& pigs) { pigs.EllipseRect(8, 14, 32, 26); });
  EXPECT_EQ(rect, mode1);
  const auto blank = PigsImage(40, 40, [](CKwPigs&) {});
  for (int mode : {0, 2, -1}) {
    const auto other = PigsImage(40, 40, [&](CKwPigs& pigs) {
      const int64_t calls = Calls();
      pigs.Ellipse(20, 20, 12, 6, mode);
      EXPECT_EQ(Calls(), calls);
    });
    EXPECT_EQ(other, blank) << mode;
  }
}

// Before any SetColor the object draws in black (0). Exactly two pixels end up inked, one per
// SetPixel.
TEST_F(PigsTest, SetPixelUsesTheObjectsColourBlackFromTheStart) {
  Canvas canvas(6, 6);
  CKwPigs pigs;
  pigs.Attach(canvas.Dc());
  pigs.SetPixel(1, 1);
  pigs.SetColor(kRed);
  pigs.SetPixel(4, 2);
  EXPECT_EQ(canvas.ColorAt(1, 1), 0u);
  EXPECT_EQ(canvas.ColorAt(4, 2), kRed);
  EXPECT_EQ(canvas.Inked().size(), 2u);
}

// With a 20-pixel font, each row from 10 to 29 must match the row 20 below it. That shows the line
// after "\r\n" starts again at x = 30 one line lower, with no ink left of 30 or above 10.
TEST_F(PigsTest, TextAtAPointStartsEveryLineThere) {
  Canvas canvas(120, 80);
  CKwPigs pigs;
  pigs.Attach(canvas.Dc());
  pigs.SetFont(_T("DejaVu Sans"), 20, 400);
  pigs.SetBkMode(TRANSPARENT);
  pigs.Text(30, 10, _T("H\r\nH"));
  bool inked = false;
  for (int y = 10; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) {
      ASSERT_EQ(canvas.ColorAt(x, y), canvas.ColorAt(x, y + 20)) << x << ", " << y;
      inked = inked || canvas.ColorAt(x, y) != 0xFFFFFF;
    }
  }
  EXPECT_TRUE(inked);
  EXPECT_EQ(canvas.InkBounds().top >= 10 && canvas.InkBounds().left >= 30, true);
}

// DT_CALCRECT only measures: the two 30-pixel lines give a height of 60, the width shrinks below
// 200, and nothing is inked.
TEST_F(PigsTest, TextInARectangleMeasuresIntoTheCallersRectangle) {
  Canvas canvas(200, 100);
  CKwPigs pigs;
  pigs.Attach(canvas.Dc());
  pigs.SetFont(_T("DejaVu Sans"), 30, 700);
  CRect rect(0, 0, 200, 100);
  pigs.Text(rect, _T("Ab\r\nC"), DT_CALCRECT);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.Height(), 60);
  EXPECT_GT(rect.Width(), 0);
  EXPECT_LT(rect.Width(), 200);
  EXPECT_TRUE(canvas.Inked().empty());
  pigs.SetColor(0x010101);
  pigs.SetBkMode(TRANSPARENT);
  // Drawn into the measured rectangle, the ink must stay within its right and bottom edges.
  pigs.Text(rect, _T("Ab\r\nC"), DT_NOCLIP);
  const RECT ink = canvas.InkBounds();
  EXPECT_GE(ink.left, 0);
  EXPECT_LE(ink.right, rect.right);
  EXPECT_LE(ink.bottom, rect.bottom);
}

// The second SetFont selects the new font and deletes the first, so exactly one of its fonts stays
// alive. When the object is destroyed, the DC gets back the stock font that was selected before
// the first SetFont, not the first font.
TEST_F(PigsTest, SecondSetFontDeletesTheFirstAndKeepsTheDCsFontAsSaved) {
  Canvas canvas(8, 8);
  auto pigs = std::make_unique<CKwPigs>();
  pigs->Attach(canvas.Dc());
  const platform::GdiCounts before = Counts();
  pigs->SetFont(_T("DejaVu Sans Mono"), 24, 400);
  WCHAR face[LF_FACESIZE];
  GetTextFace(canvas.Dc(), LF_FACESIZE, face);
  EXPECT_EQ(std::u16string(face), u"DejaVu Sans Mono");
  HGDIOBJ first = GetCurrentObject(canvas.Dc(), OBJ_FONT);
  pigs->SetFont(_T("DejaVu Serif"), 24, 700);
  EXPECT_NE(GetCurrentObject(canvas.Dc(), OBJ_FONT), first);
  EXPECT_EQ(Counts().fonts.deleted, before.fonts.deleted + 1);
  EXPECT_EQ(Counts().fonts.Alive(), before.fonts.Alive() + 1);
  GetTextFace(canvas.Dc(), LF_FACESIZE, face);
  EXPECT_EQ(std::u16string(face), u"DejaVu Serif");
  pigs.reset();
  EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
}

}  // namespace
