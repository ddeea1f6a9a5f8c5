#include "KwImageButton.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Utf.h"
#include "support/PictureFixture.h"
#include "support/jpeg/JpegWriter.h"

namespace {

using testing_support::FlatJpeg;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr COLORREF kRedFill = 0x0000FF;  // shown as the pixel 0xFF0000
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kFrameGrey = 0x5A5A5A;

CString Text(const std::string& utf8) { return CString(platform::Utf8ToUtf16(utf8).c_str()); }
std::string Utf8(const CString& text) {
  return platform::Utf16ToUtf8(std::u16string(static_cast<LPCTSTR>(text)));
}

class KwImageButtonTest : public testing_support::PictureFixture {
 protected:
  std::unique_ptr<CKwImageButton> Picture(const std::string& name, int fontHeight = 0) {
    bool ok = false;
    auto item = std::make_unique<CKwImageButton>(Path(name), fontHeight, &ok);
    EXPECT_TRUE(ok) << name;
    return item;
  }
  static std::unique_ptr<CKwImageButton> Box(int width, int height, COLORREF fill,
                                             int fontHeight = 0) {
    bool ok = false;
    auto item = std::make_unique<CKwImageButton>(width, height, fontHeight, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(item->BeginDraw());
    item->Clear(fill);
    item->EndDraw();
    return item;
  }
  // The caption block's size for text at the caption font of height fontHeight.
  static CSize Measure(const CString& text, int fontHeight) {
    auto box = Box(8, 8, kWhite);
    EXPECT_TRUE(box->BeginDraw());
    box->SetFont(CString(), fontHeight, 700);
    CRect block(0, 0, 8, 8);
    box->Text(block, text, DT_CALCRECT);
    box->EndDraw();
    return block.Size();
  }
  // Draws text as captions are drawn, with the block's top-left corner at topLeft.
  static void DrawTextAt(CKwSurface* surface, const CString& text, int fontHeight,
                         CPoint topLeft) {
    ASSERT_TRUE(surface->BeginDraw());
    surface->SetFont(CString(), fontHeight, 700);
    surface->SetColor(0x010101);
    surface->SetBkMode(TRANSPARENT);
    CRect block(topLeft, topLeft);
    surface->Text(block, text, DT_NOCLIP);
    surface->EndDraw();
  }
  // The smallest rectangle holding the pixels that differ from background; empty for none.
  static CRect Ink(const std::vector<uint32_t>& pixels, int width, uint32_t background) {
    CRect ink;
    for (size_t i = 0; i < pixels.size(); ++i) {
      if ((pixels[i] & 0xFFFFFF) == background) continue;
      const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
      ink = ink.IsRectEmpty() ? CRect(x, y, x + 1, y + 1)
                              : CRect(std::min<int>(ink.left, x), std::min<int>(ink.top, y),
                                      std::max<int>(ink.right, x + 1),
                                      std::max<int>(ink.bottom, y + 1));
    }
    return ink;
  }
};

TEST_F(KwImageButtonTest, APictureKnowsItsSiblingFilesAndStartsWithTheDefaults) {
  struct Case {
    std::string file;
    int fontHeight;
    std::string base;  // the siblings are base + ".jpg", ".wav", ".txt"
    int expectedFontHeight;
  };
  for (const Case& c : {Case{"B00001.jpg", 0, "B00001", 82}, Case{"Steg.jpeg", 30, "Steg.", 30},
                        Case{"Tvätta.jpg", -4, "Tvätta", 82}}) {
    SCOPED_TRACE(c.file);
    m_folder.Write(c.file, FlatJpeg(24, 16, 0xFF0000));
    auto item = Picture(c.file, c.fontHeight);
    EXPECT_EQ(Path(c.base), item->m_strBaseName);
    EXPECT_EQ(Path(c.base + ".jpg"), item->m_strPicturePath);
    EXPECT_EQ(Path(c.base + ".wav"), item->m_strSoundPath);
    EXPECT_EQ(Path(c.base + ".txt"), item->m_strTextPath);
    EXPECT_EQ(kFrameGrey, item->m_crFrame);
    EXPECT_EQ(12, item->m_nFrameWidth);
    EXPECT_EQ(c.expectedFontHeight, item->m_nFontHeight);
    EXPECT_TRUE(item->m_bFrame);
    EXPECT_FALSE(item->m_bSelected);
    EXPECT_EQ(KindStandard, item->m_nKind);
    // Until a list places it: at (0, 0), at the picture's own size.
    EXPECT_EQ(CPoint(0, 0), item->m_ptPos);
    EXPECT_EQ(CSize(24, 16), item->m_size);
    EXPECT_TRUE(item->m_caption.m_strText.IsEmpty());
  }
}

TEST_F(KwImageButtonTest, APictureThatDoesNotLoadHoldsOnlyEmptyMembers) {
  m_folder.Write("B00002.jpg", "\xFF\xD8\xFF\xE0 no picture after all");
  m_folder.Write("B00002.txt", "Caption");
  for (const char* file : {"B00001.jpg", "B00002.jpg"}) {
    SCOPED_TRACE(file);
    bool ok = true;
    CKwImageButton item(Path(file), 0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(item.m_strPicturePath.IsEmpty());
    EXPECT_TRUE(item.m_strSoundPath.IsEmpty());
    EXPECT_TRUE(item.m_strTextPath.IsEmpty());
    EXPECT_TRUE(item.m_strBaseName.IsEmpty());
    EXPECT_TRUE(item.m_caption.m_strText.IsEmpty());
  }
}

TEST_F(KwImageButtonTest, ABoxHasNoFilesAndItsOwnFrame) {
  struct Case {
    int fontHeight;
    int expected;
  };
  for (const Case& c : {Case{0, 82}, Case{-3, 82}, Case{24, 24}}) {
    bool ok = false;
    CKwImageButton box(140, 100, c.fontHeight, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.expected, box.m_nFontHeight);
    EXPECT_EQ(CSize(140, 100), box.GetSize());
    EXPECT_EQ(kFrameGrey, box.m_crFrame);
    EXPECT_EQ(12, box.m_nFrameWidth);
    EXPECT_TRUE(box.m_bFrame);
    EXPECT_FALSE(box.m_bSelected);
    EXPECT_TRUE(box.m_strPicturePath.IsEmpty());
    EXPECT_TRUE(box.m_strSoundPath.IsEmpty());
    EXPECT_TRUE(box.m_strTextPath.IsEmpty());
    EXPECT_TRUE(box.m_strBaseName.IsEmpty());
  }
}

TEST_F(KwImageButtonTest, ReadCaptionTakesTheFirstHundredBytesUpToAZeroByte) {
  struct Case {
    const char* name;
    std::string bytes;  // of the caption file; none for a missing file
    bool exists;
    std::string text;  // UTF-8
  };
  std::string long150;
  for (int i = 0; i < 150; ++i) long150 += static_cast<char>('a' + i % 26);
  const Case cases[] = {
      {"Windows-1252", "Borsta t\xE4nderna", true, "Borsta tänderna"},
      {"150 bytes", long150, true, long150.substr(0, 100)},
      {"zero byte as the eleventh", std::string("0123456789\0rest", 15), true, "0123456789"},
      {"two lines", "Ta p\xE5\r\nskorna", true, "Ta på\r\nskorna"},
      {"empty file", "", true, ""},
      {"missing file", "", false, ""},
  };
  auto box = Box(4, 4, kWhite);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string(c.name) + ".txt";
    if (c.exists) m_folder.Write(file, c.bytes);
    EXPECT_EQ(c.text, Utf8(box->ReadCaption(Path(file)).m_strText));
  }
}

TEST_F(KwImageButtonTest, TheCaptionIsCentredInThePicturesOwnPixels) {
  // A 480 x 360 picture whose one-line caption measures 101 x 30: the block's corner is
  // (240 - 50, 180 - 15).
  const CString caption = Text("Städas");
  ASSERT_EQ(CSize(101, 30), Measure(caption, 30));
  m_folder.Write("B00001.jpg", FlatJpeg(480, 360, kWhite));
  m_folder.Write("B00001.txt", "St\xE4" "das");
  auto item = Picture("B00001.jpg", 30);
  EXPECT_EQ(caption, item->m_caption.m_strText);

  bool ok = false;
  CKwSurface expected(Path("B00001.jpg"), &ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(Ink(Read(expected.m_pSurface), 480, kWhite).IsRectEmpty());
  DrawTextAt(&expected, caption, 30, CPoint(190, 165));
  const std::vector<uint32_t> pixels = Read(item->m_pSurface);
  EXPECT_EQ(Read(expected.m_pSurface), pixels);
  // The ink lies inside the block.
  const CRect ink = Ink(pixels, 480, kWhite);
  EXPECT_GE(ink.left, 190);
  EXPECT_GE(ink.top, 165);
  EXPECT_LE(ink.right, 291);
  EXPECT_LE(ink.bottom, 195);
}

TEST_F(KwImageButtonTest, CaptionBlocksAreCentredWithTruncatingHalves) {
  struct Case {
    const char* name;
    CSize size;
    std::string text;
    int fontHeight;
  };
  const Case cases[] = {
      {"odd picture size", CSize(481, 361), "Städas", 30},
      {"two lines as one block", CSize(300, 200), "Ta på\r\nskorna och jackan", 24},
      {"wider than the picture", CSize(120, 90), "Diska alla tallrikar", 82},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CString text = Text(c.text);
    const CSize block = Measure(text, c.fontHeight);
    const CPoint corner(c.size.cx / 2 - block.cx / 2, c.size.cy / 2 - block.cy / 2);
    auto item = Box(c.size.cx, c.size.cy, kWhite, c.fontHeight);
    CKwCaption caption;
    caption.m_strText = text;
    item->DrawCaption(caption);
    auto expected = Box(c.size.cx, c.size.cy, kWhite, c.fontHeight);
    DrawTextAt(expected.get(), text, c.fontHeight, corner);
    const std::vector<uint32_t> pixels = Read(item->m_pSurface);
    EXPECT_EQ(Read(expected->m_pSurface), pixels);
    const CRect ink = Ink(pixels, c.size.cx, kWhite);
    EXPECT_FALSE(ink.IsRectEmpty());
    if (block.cx > c.size.cx) {
      // Cut off at both sides.
      EXPECT_LT(corner.x, 0);
      EXPECT_EQ(0, ink.left);
      EXPECT_EQ(c.size.cx, ink.right);
    }
  }
}

TEST_F(KwImageButtonTest, AnEmptyCaptionDrawsNothing) {
  auto item = Box(60, 40, kWhite);
  const std::vector<uint32_t> before = Read(item->m_pSurface);
  const platform::GdiCounts gdi = platform::GetGdiCounts();
  item->DrawCaption(CKwCaption());
  EXPECT_EQ(gdi.calls, platform::GetGdiCounts().calls);
  EXPECT_EQ(before, Read(item->m_pSurface));
}

TEST_F(KwImageButtonTest, ACaptionThatCannotBeDrawnIsNotDrawnLater) {
  m_folder.Write("B00001.jpg", FlatJpeg(120, 90, kWhite));
  m_folder.Write("B00001.txt", "Klart");
  // The view reaches past the screen's right edge while the picture is built.
  const CRect onScreen = CKwDirectDraw::s_rcWindow;
  CKwDirectDraw::s_rcWindow = CRect(10, 0, 490, 640);
  auto item = Picture("B00001.jpg");
  CKwDirectDraw::s_rcWindow = onScreen;
  EXPECT_EQ(CString(_T("Klart")), item->m_caption.m_strText);
  item->Draw(CPoint(0, 0), CSize(120, 90));
  EXPECT_TRUE(Ink(Read(item->m_pSurface), 120, kWhite).IsRectEmpty());
}

TEST_F(KwImageButtonTest, DrawBlitsIntoTheGivenRectangleAndFramesTheStoredOne) {
  struct Case {
    const char* name;
    CPoint pos;
    CSize size;
    bool frame;
    CRect picture;  // where the blit puts the red pixels
  };
  const Case cases[] = {
      {"stretched to its place", CPoint(100, 100), CSize(60, 40), true, CRect(100, 100, 160, 140)},
      {"at its own size", CPoint(300, 300), CSize(-1, -1), true, CRect(300, 300, 310, 310)},
      {"elsewhere: the frame stays", CPoint(300, 400), CSize(30, 30), true,
       CRect(300, 400, 330, 430)},
      {"no frame", CPoint(100, 100), CSize(60, 40), false, CRect(100, 100, 160, 140)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = Box(10, 10, kRedFill);
    item->m_ptPos = CPoint(100, 100);
    item->m_size = CSize(60, 40);
    item->m_bFrame = c.frame;
    CKwSurface* back = m_display->GetBackSurface();
    Fill(back->m_pSurface, [](int, int) { return kWhite; });
    item->Draw(c.pos, c.size);
    const std::vector<uint32_t> pixels = BackPixels();
    const CPoint centre = c.picture.CenterPoint();
    EXPECT_EQ(kRed, At(pixels, centre.x, centre.y));
    EXPECT_EQ(kWhite, At(pixels, c.picture.right + 8, centre.y));
    EXPECT_EQ(kWhite, At(pixels, centre.x, c.picture.bottom + 8));
    // The frame's lines, 12 pixels wide, run along the stored rectangle (100, 100)-(160, 140),
    // looked at outside the picture.
    const uint32_t frame = c.frame ? kFrameGrey : kWhite;
    EXPECT_EQ(frame, At(pixels, 95, 120));
    EXPECT_EQ(frame, At(pixels, 162, 120));
    EXPECT_EQ(frame, At(pixels, 130, 97));
    EXPECT_EQ(frame, At(pixels, 130, 141));
    EXPECT_EQ(kWhite, At(pixels, 80, 120));
  }
}

TEST_F(KwImageButtonTest, WhileCoveredDrawStillBlitsButDrawsNoFrame) {
  auto item = Box(10, 10, kRedFill);
  item->m_ptPos = CPoint(100, 100);
  item->m_size = CSize(60, 40);
  CKwSurface* back = m_display->GetBackSurface();
  Fill(back->m_pSurface, [](int, int) { return kWhite; });
  Popup(RECT{0, 0, 200, 200});
  testing_support::TraceCapture traces;
  item->Draw(item->m_ptPos, item->m_size);
  const std::vector<uint32_t> pixels = BackPixels();
  EXPECT_EQ(kRed, At(pixels, 130, 120));
  EXPECT_EQ(kWhite, At(pixels, 95, 120));
  EXPECT_EQ(kWhite, At(pixels, 130, 140));
  EXPECT_EQ(testing_support::Asserted(0), traces.AssertionCount());
}

}  // namespace
