#include <gtest/gtest.h>

#include "gdi/GdiAccounting.h"
#include "support/Canvas.h"
#include "support/TraceCapture.h"

namespace {

using testing_support::Canvas;

TEST(GdiObjects, StockObjectsStayAndAreNotCounted) {
  const platform::GdiCounts before = platform::GetGdiCounts();
  for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                    WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT}) {
    HGDIOBJ stock = GetStockObject(index);
    ASSERT_NE(stock, nullptr) << index;
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(GetStockObject(index), stock);
  }
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);
  const platform::GdiCounts after = platform::GetGdiCounts();
  EXPECT_EQ(after.pens.deleted, before.pens.deleted);
  EXPECT_EQ(after.brushes.deleted, before.brushes.deleted);
  EXPECT_EQ(after.fonts.deleted, before.fonts.deleted);
}

TEST(GdiObjects, NullStylesGiveTheStockObjects) {
  const platform::GdiCounts before = platform::GetGdiCounts();
  LOGBRUSH hollow{};
  hollow.lbStyle = BS_NULL;
  EXPECT_EQ(CreateBrushIndirect(&hollow), GetStockObject(NULL_BRUSH));
  EXPECT_EQ(CreatePen(PS_NULL, 3, RGB(255, 0, 0)), GetStockObject(NULL_PEN));
  EXPECT_EQ(CreateBrushIndirect(nullptr), nullptr);
  EXPECT_EQ(CreatePen(3, 1, 0), nullptr);
  EXPECT_EQ(platform::GetGdiCounts().brushes.created, before.brushes.created);
  EXPECT_EQ(platform::GetGdiCounts().pens.created, before.pens.created);
}

TEST(GdiObjects, CreatedObjectsAreCountedUntilDeleted) {
  const platform::GdiCounts before = platform::GetGdiCounts();
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
  LOGBRUSH solid{BS_SOLID, RGB(4, 5, 6), 0};
  HBRUSH brushes[] = {CreateSolidBrush(RGB(1, 1, 1)), CreateBrushIndirect(&solid)};
  HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, _T("DejaVu Sans"));
  platform::GdiCounts now = platform::GetGdiCounts();
  EXPECT_EQ(now.pens.Alive(), before.pens.Alive() + 1);
  EXPECT_EQ(now.brushes.Alive(), before.brushes.Alive() + 2);
  EXPECT_EQ(now.fonts.Alive(), before.fonts.Alive() + 1);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brushes[0]));
  EXPECT_TRUE(DeleteObject(brushes[1]));
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(pen));  // stale
  now = platform::GetGdiCounts();
  EXPECT_EQ(now.pens.Alive(), before.pens.Alive());
  EXPECT_EQ(now.brushes.Alive(), before.brushes.Alive());
  EXPECT_EQ(now.fonts.Alive(), before.fonts.Alive());
  EXPECT_EQ(now.pens.deleted, before.pens.deleted + 1);
}

TEST(GdiObjects, SelectReturnsThePreviousObjectOfItsKind) {
  Canvas canvas(4, 4);
  HDC dc = canvas.Dc();
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetCurrentObject(dc, 99), nullptr);
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(uintptr_t{12345})), nullptr);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(GdiObjects, DeletingASelectedObjectIsRefusedAndTraced) {
  testing_support::TraceCapture trace;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  auto canvas = std::make_unique<Canvas>(4, 4);
  SelectObject(canvas->Dc(), pen);
  EXPECT_FALSE(DeleteObject(pen));
  ASSERT_EQ(trace.Lines().size(), 1u);
  EXPECT_NE(trace.Lines()[0].find("DeleteObject refused"), std::string::npos);
  // Once the DC is released the object is selected nowhere.
  canvas.reset();
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(trace.Lines().size(), 1u);
}

TEST(GdiObjects, EveryGdiFunctionCounts) {
  Canvas canvas(4, 4);
  const int64_t before = platform::GetGdiCounts().calls;
  SetBkMode(canvas.Dc(), TRANSPARENT);
  GetCurrentObject(canvas.Dc(), OBJ_PEN);
  LineTo(canvas.Dc(), 1, 1);
  EXPECT_EQ(platform::GetGdiCounts().calls, before + 3);
  EXPECT_EQ(platform::GetGdiCounts().calls, before + 3);  // reading the counts is no GDI call
}

std::u16string TextFace(HDC dc) {
  WCHAR face[LF_FACESIZE] = {};
  const int copied = GetTextFace(dc, LF_FACESIZE, face);
  EXPECT_EQ(copied, static_cast<int>(std::u16string(face).size()) + 1);
  return face;
}

HFONT Font(int height, int weight, const WCHAR* face) {
  return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_MODERN | DEFAULT_PITCH, face);
}

TEST(GdiFonts, FaceNamesAreMatchedThroughFontconfig) {
  Canvas canvas(4, 4);
  HDC dc = canvas.Dc();
  EXPECT_EQ(TextFace(dc), u"DejaVu Sans");  // the system font: sans-serif

  struct Case {
    const WCHAR* asked;
    const char16_t* face;
  };
  const Case cases[] = {
      {_T("DejaVu Sans Mono"), u"DejaVu Sans Mono"},
      {_T("dejavu serif"), u"DejaVu Serif"},
      {_T(""), u"DejaVu Sans"},
      {nullptr, u"DejaVu Sans"},
      {_T("No Such Face At All"), u"DejaVu Sans"},
  };
  for (const Case& c : cases) {
    HFONT font = Font(20, FW_NORMAL, c.asked);
    ASSERT_NE(font, nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    EXPECT_EQ(TextFace(dc), c.face);
    SelectObject(dc, previous);
    DeleteObject(font);
  }
}

TEST(GdiFonts, OnlyThirtyOneCharactersOfTheFaceNameCount) {
  Canvas canvas(4, 4);
  // Whole, the name would be "DejaVu SerifMono" to fontconfig, which ignores blanks.
  const std::u16string name = u"DejaVu Serif" + std::u16string(19, u' ') + u"Mono";
  HFONT font = Font(20, FW_NORMAL, name.c_str());
  SelectObject(canvas.Dc(), font);
  EXPECT_EQ(TextFace(canvas.Dc()), u"DejaVu Serif");
  LOGFONT logFont{};
  std::copy(name.begin(), name.begin() + LF_FACESIZE, logFont.lfFaceName);  // no terminator
  HFONT indirect = CreateFontIndirect(&logFont);
  SelectObject(canvas.Dc(), indirect);
  EXPECT_EQ(TextFace(canvas.Dc()), u"DejaVu Serif");
  SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  DeleteObject(indirect);
}

TEST(GdiFonts, GetTextFaceCutsToTheBuffer) {
  Canvas canvas(4, 4);
  WCHAR face[7];
  EXPECT_EQ(GetTextFace(canvas.Dc(), 7, face), 7);
  EXPECT_EQ(std::u16string(face), u"DejaVu");
  EXPECT_EQ(GetTextFace(canvas.Dc(), 0, nullptr), 12);  // "DejaVu Sans" and the terminator
  EXPECT_EQ(GetTextFace(canvas.Dc(), 0, face), 0);
}

}  // namespace

namespace {

TEST(GdiObjects, LiveObjectsKeepTheirHandlesWhenTheNumbersWrap) {
  HPEN kept = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  // More objects than there are handle numbers, each deleted at once.
  for (int i = 0; i < (1 << 20) + 16; ++i) DeleteObject(CreateSolidBrush(RGB(0, 0, 255)));
  testing_support::Canvas canvas(4, 1);
  SelectObject(canvas.Dc(), kept);
  LineTo(canvas.Dc(), 4, 0);
  EXPECT_EQ(canvas.ColorAt(1, 0), RGB(255, 0, 0));
  const RECT all{0, 0, 4, 1};
  FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(canvas.ColorAt(1, 0), 0xFFFFFFu);
  SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(kept));
}

}  // namespace
