/*
 * Tests DrawText measuring and drawing with a DejaVu Sans font that each TextCanvas creates and
 * selects. Measure runs DrawText with DT_CALCRECT to get the rectangle the text needs, and Width
 * takes its single-line width. Font heights are checked against the ascent and descent constants,
 * and line breaking against multiples of the line height. Drawn pixels are checked for line
 * starts, alignment, background mode, clipping and an RGB565 canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gdi/GdiAccounting.h"
#include "support/Canvas.h"

namespace {

using testing_support::Canvas;

// DejaVu Sans (fonts-dejavu-core): Windows ascent and descent in font units of 2048.
constexpr double kAscent = 1901, kDescent = 483, kUnitsPerEm = 2048;

// A canvas with a font of its own selected.
class TextCanvas : public Canvas {
 public:
  // A positive height asks for the cell height and a negative one for the character height. The
  // canvas defaults to 240 x 120.
  explicit TextCanvas(int height, int weight = FW_NORMAL, int width = 240, int canvasHeight = 120,
                      platform::GdiPixelFormat format = platform::GdiPixelFormat::XRGB8888)
      : Canvas(width, canvasHeight, format) {
    m_font = CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_MODERN | DEFAULT_PITCH, _T("DejaVu Sans"));
    SelectObject(Dc(), m_font);
  }
  // As in ShapeCanvas, Release runs before the font is deleted.
  ~TextCanvas() {
    Release();
    DeleteObject(m_font);
  }
  // The default rectangle is empty at (10, 20). DT_CALCRECT keeps left and top and moves right and
  // bottom, and the count -1 takes the text up to its terminator.
  RECT Measure(const char16_t* text, UINT format = 0, RECT rect = RECT{10, 20, 10, 20}) {
    DrawText(Dc(), text, -1, &rect, format | DT_CALCRECT);
    return rect;
  }
  // DT_SINGLELINE keeps line breaks from changing the width.
  int Width(const char16_t* text) {
    const RECT r = Measure(text, DT_SINGLELINE);
    return r.right - r.left;
  }

 private:
  HFONT m_font;
};

// Each requested height comes back as the height of one line, with left and top unchanged.
TEST(DrawTextMeasure, PositiveHeightIsTheCellHeight) {
  for (int height : {12, 24, 30, 82}) {
    TextCanvas canvas(height);
    const RECT r = canvas.Measure(u"Hi");
    EXPECT_EQ(r.bottom - r.top, height);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_GT(r.right - r.left, 0);
  }
}

// Ascent and descent are rounded apart. For em 20, 18.56 rounds to 19 and 4.72 rounds to 5, so the
// cell is 24.
TEST(DrawTextMeasure, NegativeHeightIsTheCharacterHeight) {
  for (int em : {12, 20, 30}) {
    TextCanvas canvas(-em);
    const int cell = static_cast<int>(std::lround(em * kAscent / kUnitsPerEm) +
                                      std::lround(em * kDescent / kUnitsPerEm));
    const RECT r = canvas.Measure(u"Hi");
    EXPECT_EQ(r.bottom - r.top, cell) << em;
    // The same em asked as a cell height gives smaller letters.
    TextCanvas asCell(em);
    EXPECT_GT(canvas.Width(u"HHHHHHHHHH"), asCell.Width(u"HHHHHHHHHH")) << em;
  }
}

// The sum being exact shows no pair adjustment between A and B.
TEST(DrawTextMeasure, WidthIsTheSumOfTheCharactersAndBoldIsWider) {
  TextCanvas canvas(24);
  EXPECT_EQ(canvas.Width(u"AB"), canvas.Width(u"A") + canvas.Width(u"B"));
  EXPECT_EQ(canvas.Width(u""), 0);
  TextCanvas bold(24, FW_BOLD);
  EXPECT_GT(bold.Width(u"Hello world"), canvas.Width(u"Hello world"));
}

struct BreakCase {
  const char16_t* text;
  UINT format;
  int lines;
};

class DrawTextBreaks : public ::testing::TestWithParam<BreakCase> {};

// Each line adds 20. \r\n, a lone \r and a lone \n each break once, and \n\r breaks twice. A
// trailing break adds no line, "" gives 0, and DT_SINGLELINE gives 1 whatever breaks are in the
// text.
TEST_P(DrawTextBreaks, CountLines) {
  TextCanvas canvas(20);
  const RECT r = canvas.Measure(GetParam().text, GetParam().format);
  EXPECT_EQ(r.bottom - r.top, 20 * GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, DrawTextBreaks,
    ::testing::Values(BreakCase{u"AB", 0, 1}, BreakCase{u"A\r\nB", 0, 2}, BreakCase{u"A\rB", 0, 2},
                      BreakCase{u"A\nB", 0, 2}, BreakCase{u"A\r\n\r\nB", 0, 3},
                      BreakCase{u"A\n\rB", 0, 3}, BreakCase{u"A\r\n", 0, 1},
                      BreakCase{u"\r\n", 0, 1}, BreakCase{u"", 0, 0},
                      BreakCase{u"A\r\nB\nC", DT_SINGLELINE, 1}));

// Three lines give 60, and the widest line sets the width.
TEST(DrawTextMeasure, WidestLineGivesTheWidth) {
  TextCanvas canvas(20);
  const RECT r = canvas.Measure(u"A\r\nBBBB\nCC");
  EXPECT_EQ(r.right - r.left, canvas.Width(u"BBBB"));
  EXPECT_EQ(r.bottom - r.top, 60);
}

// The rectangle fits "aaa bbb" with 2 pixels to spare, so "ccc" goes to a second line (bottom 40).
// Right shrinks to the widest line, twoWords.
TEST(DrawTextMeasure, WordBreakBreaksBetweenWordsAtTheRectangleWidth) {
  TextCanvas canvas(20);
  const int twoWords = canvas.Width(u"aaa bbb");
  const RECT r = canvas.Measure(u"aaa bbb ccc", DT_WORDBREAK, RECT{0, 0, twoWords + 2, 0});
  EXPECT_EQ(r.bottom, 40);
  EXPECT_EQ(r.right, twoWords);
  // Without DT_WORDBREAK the line stays whole.
  EXPECT_EQ(canvas.Measure(u"aaa bbb ccc", 0, RECT{0, 0, twoWords + 2, 0}).bottom, 20);
  // A word wider than the rectangle stays whole on its own line.
  const RECT longWord = canvas.Measure(u"abcdefghij xy", DT_WORDBREAK, RECT{0, 0, 5, 0});
  EXPECT_EQ(longWord.bottom, 40);
  EXPECT_EQ(longWord.right, canvas.Width(u"abcdefghij"));
  // Hard breaks still count.
  EXPECT_EQ(canvas.Measure(u"aaa\r\nbbb ccc", DT_WORDBREAK, RECT{0, 0, 1000, 0}).bottom, 40);
}

// Measuring only fills the rectangle and leaves the canvas untouched.
TEST(DrawTextMeasure, CalcRectDrawsNothing) {
  TextCanvas canvas(20);
  canvas.Measure(u"Hello");
  EXPECT_TRUE(canvas.Inked().empty());
}

// Reads rows top through bottom - 1, columns 0 through width - 1, row by row, so two bands of
// equal height can be compared directly.
std::vector<COLORREF> Rows(const Canvas& canvas, int top, int bottom, int width) {
  std::vector<COLORREF> pixels;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(canvas.ColorAt(x, y));
  return pixels;
}

// DrawText returns the drawn height, 40 for two lines. Rows 30 to 49 match rows 10 to 29, so the
// second line starts at x 30 like the first. DT_NOCLIP lets the empty rectangle draw.
TEST(DrawTextDraw, EveryLineStartsAtTheLeftEdge) {
  for (const char16_t* text : {u"H\r\nH", u"H\rH", u"H\nH"}) {
    TextCanvas canvas(20);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    RECT rect{30, 10, 0, 0};
    EXPECT_EQ(DrawText(canvas.Dc(), text, -1, &rect, DT_NOCLIP), 40);
    EXPECT_FALSE(canvas.Inked().empty());
    EXPECT_EQ(Rows(canvas, 10, 30, 240), Rows(canvas, 30, 50, 240));
  }
}

// Offsets are measured from a DT_LEFT | DT_TOP reference drawing of the same text. Worked: a
// 20-pixel line in an 80-high box is 30 down when centred and 60 down at the bottom, horizontal
// centring gives (200 - w) / 2, and right alignment gives 200 - w.
TEST(DrawTextDraw, AlignsInTheRectangle) {
  struct Case {
    UINT format;
    int dx, dy;  // from the DT_LEFT | DT_TOP place, for a 20-pixel line of width w in 200 x 80
  };
  TextCanvas reference(20);
  const int w = reference.Width(u"Hm");
  SetBkMode(reference.Dc(), TRANSPARENT);
  RECT rect{20, 20, 220, 100};
  DrawText(reference.Dc(), u"Hm", -1, &rect, DT_LEFT | DT_TOP);
  const RECT base = reference.InkBounds();
  const Case cases[] = {
      {DT_CENTER, (200 - w) / 2, 0},
      {DT_RIGHT, 200 - w, 0},
      {DT_SINGLELINE | DT_VCENTER, 0, 30},
      {DT_SINGLELINE | DT_BOTTOM, 0, 60},
      {DT_SINGLELINE | DT_CENTER | DT_VCENTER, (200 - w) / 2, 30},
      {DT_VCENTER, 0, 0},  // only with DT_SINGLELINE
  };
  for (const Case& c : cases) {
    TextCanvas canvas(20);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    RECT r{20, 20, 220, 100};
    DrawText(canvas.Dc(), u"Hm", -1, &r, c.format);
    const RECT ink = canvas.InkBounds();
    EXPECT_EQ(ink.left - base.left, c.dx) << c.format;
    EXPECT_EQ(ink.top - base.top, c.dy) << c.format;
  }
}

// In the default opaque mode the background fills each cell, so the ink bounds are the whole text
// box from (10, 10) to 10 + width and 30.
TEST(DrawTextDraw, OpaqueFillsTheCellsTransparentDoesNot) {
  TextCanvas opaque(20);
  SetBkColor(opaque.Dc(), RGB(0, 0, 255));
  RECT rect{10, 10, 0, 0};
  DrawText(opaque.Dc(), u"Hi", -1, &rect, DT_NOCLIP);
  const RECT ink = opaque.InkBounds();
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.top, 10);
  EXPECT_EQ(ink.right, 10 + opaque.Width(u"Hi"));
  EXPECT_EQ(ink.bottom, 30);
  EXPECT_EQ(opaque.ColorAt(10, 10), RGB(0, 0, 255));

  // In transparent mode only glyph pixels change. Edge shades blend the text colour with white and
  // keep red equal to green, and at least one pixel is fully the text colour.
  TextCanvas transparent(20);
  SetBkMode(transparent.Dc(), TRANSPARENT);
  SetBkColor(transparent.Dc(), RGB(0, 0, 255));
  SetTextColor(transparent.Dc(), RGB(1, 1, 1));
  DrawText(transparent.Dc(), u"Hi", -1, &rect, DT_NOCLIP);
  EXPECT_EQ(transparent.ColorAt(10, 10), 0xFFFFFFu);
  bool solidInk = false;
  for (const POINT& p : transparent.Inked()) {
    const COLORREF c = transparent.ColorAt(p.x, p.y);
    EXPECT_EQ(GetRValue(c), GetGValue(c));  // grey shades of the text colour on white
    solidInk = solidInk || c == RGB(1, 1, 1);
  }
  EXPECT_TRUE(solidInk);
}

// The rectangle ends at 16, so the Ws are cut there. With DT_NOCLIP the ink reaches 10 plus the
// full text width.
TEST(DrawTextDraw, ClipsToTheRectangleUnlessNoClip) {
  TextCanvas clipped(20);
  RECT rect{10, 10, 16, 30};
  DrawText(clipped.Dc(), u"WWWW", -1, &rect, DT_LEFT);
  EXPECT_EQ(clipped.InkBounds().right, 16);
  TextCanvas unclipped(20);
  DrawText(unclipped.Dc(), u"WWWW", -1, &rect, DT_NOCLIP);
  EXPECT_EQ(unclipped.InkBounds().right, 10 + unclipped.Width(u"WWWW"));
}

// Pure red in RGB565 is 0xF800. Counting more than 10 such pixels shows solid glyph pixels, not
// only blended edges.
TEST(DrawTextDraw, DrawsIntoRgb565) {
  TextCanvas canvas(20, FW_NORMAL, 60, 30, platform::GdiPixelFormat::RGB565);
  SetTextColor(canvas.Dc(), RGB(255, 0, 0));
  SetBkMode(canvas.Dc(), TRANSPARENT);
  RECT rect{2, 2, 0, 0};
  DrawText(canvas.Dc(), u"H", -1, &rect, DT_NOCLIP);
  int red = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) red += canvas.Raw(x, y) == 0xF800;
  EXPECT_GT(red, 10);
}

}  // namespace
