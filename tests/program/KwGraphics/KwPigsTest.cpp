/*
 * Checks Round, the angle constants and how CKwPigs creates, selects, replaces and deletes its GDI
 * pen, brush and font across construction, Attach, SetColor, SetWidth, a second Attach and
 * destruction. The PigsTest fixture's Counts() tallies GDI objects created, deleted and alive, and
 * Calls() counts GDI calls, so a test can show that an unchanged setting costs no call. Other
 * tests compare the objects selected in the DC with the stock objects. The line tests show the
 * object's current point and pen width through the exact pixels inked.
 */
#include <cmath>

#include "KwAngles.h"
#include "support/PigsFixture.h"
#include "support/TraceCapture.h"

namespace {

using testing_support::Canvas;
using testing_support::PigsTest;

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// The last case expects 1 for the largest double below 0.5; 0.5 plus that value rounds to exactly
// 1.0 in double arithmetic.
TEST(Round, HalvesGoAwayFromZero) {
  const struct {
    double value;
    int rounded;
  } cases[] = {{2.5, 3},   {-2.5, -3}, {1.49, 1}, {-0.4, 0},
               {-0.5, -1}, {0.0, 0},   {std::nextafter(0.5, 0.0), 1}};
  for (const auto& c : cases) EXPECT_EQ(Round(c.value), c.rounded) << c.value;
}

TEST(AngleConstants, AreComputedFromTheArcTangent) {
  // These compare with EXPECT_EQ, so the constants must be exactly these expressions and not
  // rounded decimal literals.
  EXPECT_EQ(PI, 4.0 * atan(1.0));
  EXPECT_EQ(TWO_PI, 2.0 * PI);
  EXPECT_EQ(DEG_TO_RAD, TWO_PI / 360.0);
  EXPECT_EQ(RAD_TO_DEG, 360.0 / TWO_PI);
  EXPECT_NEAR(PI, 3.14159265358979, 1e-14);
}

// Construction and destruction alone make only the brush call and the delete: no pen and no font
// are created.
TEST_F(PigsTest, NeverAttachedObjectOnlyTakesAndGivesBackTheHollowBrush) {
  const platform::GdiCounts before = Counts();
  { CKwPigs pigs; }
  EXPECT_EQ(Calls(), before.calls + 2);  // CreateBrushIndirect and DeleteObject
  EXPECT_EQ(Counts().brushes.created, before.brushes.created);  // the stock null brush
}

// Attach creates its pen and brush but leaves the DC's default black pen and white brush selected
// until a setting changes.
TEST_F(PigsTest, AttachMakesAPenAndABrushButSelectsNeither) {
  Canvas canvas(8, 8);
  const platform::GdiCounts before = Counts();
  CKwPigs pigs;
  pigs.Attach(canvas.Dc());
  EXPECT_EQ(Counts().pens.created, before.pens.created + 1);
  EXPECT_EQ(Counts().brushes.created, before.brushes.created + 1);
  EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
}

// A fresh object is black at width 1, so asking for those values again costs no GDI call and
// returns the same values.
TEST_F(PigsTest, UnchangedColourOrWidthMakesNoGdiCall) {
  Canvas canvas(8, 8);
  CKwPigs pigs;
  pigs.Attach(canvas.Dc());
  SetTextColor(canvas.Dc(), RGB(9, 9, 9));
  const int64_t calls = Calls();
  EXPECT_EQ(pigs.SetColor(0), 0u);
  EXPECT_EQ(pigs.SetWidth(1), 1);
  EXPECT_EQ(Calls(), calls);
  EXPECT_EQ(SetTextColor(canvas.Dc(), 0), RGB(9, 9, 9));  // the text colour was not touched
}

// The new width-3 pen replaces the one from Attach, so the count of live pens stays the same. A
// horizontal line from (2, 5) to (12, 5) then inks rows 4 to 6 over x 2 to 11, the end pixel left
// out.
TEST_F(PigsTest, SetWidthSelectsAWiderPenOfTheColourAndAMatchingBrush) {
  Canvas canvas(20, 20);
  CKwPigs pigs;
  pigs.Attach(canvas.Dc());
  SetTextColor(canvas.Dc(), RGB(9, 9, 9));
  const platform::GdiCounts before = Counts();
  EXPECT_EQ(pigs.SetWidth(3), 1);
  EXPECT_EQ(Counts().pens.created, before.pens.created + 1);
  EXPECT_EQ(Counts().brushes.created, before.brushes.created + 1);
  EXPECT_EQ(Counts().pens.Alive(), before.pens.Alive());  // the one from Attach is gone
  EXPECT_NE(GetCurrentObject(canvas.Dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  pigs.SetStart(2, 5);
  pigs.LineDX(10);
  canvas.ExpectExactly({{2, 4, 12, 7}}, 0x000000);
  EXPECT_EQ(SetTextColor(canvas.Dc(), 0), RGB(9, 9, 9));
  EXPECT_EQ(pigs.SetWidth(1), 3);
}

// SetColor returns the old colour and also sets the text colour: SetTextColor hands back red, then
// blue. Each change deletes the pen and brush it replaces.
TEST_F(PigsTest, SetColorReplacesPenAndBrushAndSetsTheTextColour) {
  Canvas canvas(20, 20);
  CKwPigs pigs;
  pigs.Attach(canvas.Dc());
  const platform::GdiCounts before = Counts();
  EXPECT_EQ(pigs.SetColor(kRed), 0u);
  HGDIOBJ redPen = GetCurrentObject(canvas.Dc(), OBJ_PEN);
  EXPECT_EQ(SetTextColor(canvas.Dc(), kRed), kRed);
  EXPECT_EQ(pigs.SetColor(kBlue), kRed);
  EXPECT_NE(GetCurrentObject(canvas.Dc(), OBJ_PEN), redPen);
  EXPECT_EQ(SetTextColor(canvas.Dc(), kBlue), kBlue);
  const platform::GdiCounts after = Counts();
  EXPECT_EQ(after.pens.created, before.pens.created + 2);
  EXPECT_EQ(after.pens.deleted, before.pens.deleted + 2);  // Attach's and the red one
  EXPECT_EQ(after.brushes.deleted, before.brushes.deleted + 2);
  pigs.Box(2, 2, 5, 5, 1);
  canvas.ExpectExactly({{2, 2, 7, 7}}, kBlue);
}

// The object outlives the first DC. Re-attaching deletes the red width-4 pen and makes a new one,
// and it resets to black at width 1 so that matching settings cost no call.
TEST_F(PigsTest, SecondAttachStartsAgainInBlackWithTheFirstSavedObjects) {
  CKwPigs pigs;
  {
    Canvas first(8, 8);
    pigs.Attach(first.Dc());
    pigs.SetColor(kRed);
    pigs.SetWidth(4);
  }  // the caller releases the first DC
  Canvas second(20, 20);
  const platform::GdiCounts before = Counts();
  pigs.Attach(second.Dc());
  EXPECT_EQ(Counts().pens.deleted, before.pens.deleted + 1);
  EXPECT_EQ(Counts().pens.Alive(), before.pens.Alive());
  const int64_t calls = Calls();
  EXPECT_EQ(pigs.SetColor(0), 0u);
  EXPECT_EQ(pigs.SetWidth(1), 1);
  EXPECT_EQ(Calls(), calls);
  pigs.SetColor(kBlue);
  pigs.SetColor(0);
  // The saved pen is still the first DC's stock pen, and what is destroyed goes back to it.
  EXPECT_NE(GetCurrentObject(second.Dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  pigs.ReleasePenAndBrush();
  // Stock objects are shared by every DC, so the black pen saved from the first DC is the one the
  // second DC gets back.
  EXPECT_EQ(GetCurrentObject(second.Dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(second.Dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
}

// Each GDI line leaves out its end pixel, which is why the leftward line from (50, 25) to (10, 25)
// inks x 11 to 50, and the upward one from (10, 25) to (10, 22) inks rows 23 to 25.
TEST_F(PigsTest, RelativeLinesFollowTheObjectsCurrentPoint) {
  Canvas canvas(60, 40);
  CKwPigs pigs;
  pigs.Attach(canvas.Dc());
  pigs.SetStart(10, 20);
  pigs.LineX(50);        // (10, 20)-(50, 20)
  pigs.LineDY(5);        // to (50, 25)
  pigs.LineDXY(-40, 0);  // to (10, 25)
  pigs.LineD(0, -3);     // to (10, 22)
  pigs.LineY(30);        // to (10, 30)
  pigs.Line(3, 30);      // to (3, 30)
  canvas.ExpectExactly({{10, 20, 50, 21},
                        {50, 20, 51, 25},
                        {11, 25, 51, 26},
                        {10, 23, 11, 26},
                        {10, 22, 11, 30},
                        {4, 30, 11, 31}},
                       0x000000);
}

// Without SetStart, the line begins at the DC's own current point, (0, 0) on a fresh DC.
TEST_F(PigsTest, LineWithoutAStartBeginsAtTheDCsPosition) {
  Canvas canvas(10, 4);
  CKwPigs pigs;
  pigs.Attach(canvas.Dc());
  pigs.Line(6, 0);
  canvas.ExpectExactly({{0, 0, 6, 1}}, 0x000000);
}

TEST_F(PigsTest, DestroyedWhileTheDCLivesSelectsTheSavedObjectsBack) {
  Canvas canvas(8, 8);
  {
    CKwPigs pigs;
    pigs.Attach(canvas.Dc());
    pigs.SetColor(kRed);
    pigs.SetFont(_T("DejaVu Sans"), 20, 400);
  }
  EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
}

// The first canvas is destroyed while the object's red pen, brush and font are still selected in
// it. The object is destroyed only after that, while a second DC is alive.
TEST_F(PigsTest, DestroyedAfterTheDCWasReleasedDeletesItsObjectsAndSelectsNothing) {
  testing_support::TraceCapture trace;
  auto pigs = std::make_unique<CKwPigs>();
  {
    Canvas canvas(8, 8);
    pigs->Attach(canvas.Dc());
    pigs->SetColor(kRed);
    pigs->SetFont(_T("DejaVu Sans"), 20, 400);
  }  // released with the own pen, brush and font still selected
  Canvas other(8, 8);  // a live DC the object never saw
  pigs.reset();
  EXPECT_TRUE(trace.Lines().empty());  // no deletion refused
  EXPECT_EQ(GetCurrentObject(other.Dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
}

// SetColor builds its pen at the width already set, so the red line is three pixels high like the
// black one above.
TEST_F(PigsTest, SetColorMakesItsPenOfTheCurrentWidth) {
  Canvas canvas(20, 20);
  CKwPigs pigs;
  pigs.Attach(canvas.Dc());
  EXPECT_EQ(pigs.SetWidth(3), 1);
  EXPECT_EQ(pigs.SetColor(kRed), 0u);
  pigs.SetStart(2, 5);
  pigs.LineDX(10);
  canvas.ExpectExactly({{2, 4, 12, 7}}, kRed);
}

}  // namespace
