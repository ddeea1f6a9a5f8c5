#include "KwImageList.h"

#include <set>
#include <string>
#include <vector>

#include "support/PictureFixture.h"
#include "support/jpeg/JpegWriter.h"

namespace {

using testing_support::FlatJpeg;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGrey = 0x5A5A5A;

class KwImageListTest : public testing_support::PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    m_list = std::make_unique<CKwImageList>(m_display.get());
  }
  void TearDown() override {
    m_list.reset();
    PictureFixture::TearDown();
  }

  // A picture of 24 x 16 pixels.
  void WritePicture(const std::string& name) { m_folder.Write(name, FlatJpeg(24, 16, 0x808080)); }
  // Boxes of 40 x 40 in a row along y = 10, box i at x = 10 + 60 i, filled with BoxFill(i).
  void AddRowOfBoxes(int count) {
    for (int i = 0; i < count; ++i)
      EXPECT_TRUE(m_list->AddBox(CPoint(10 + 60 * i, 10), CSize(40, 40), BoxFill(i), false));
  }
  static COLORREF BoxFill(int i) { return static_cast<COLORREF>(0x102030 * (i + 1)); }

  std::unique_ptr<CKwImageList> m_list;
};

TEST_F(KwImageListTest, PicturesGetTheListsFrameWhileBoxesKeepTheirOwn) {
  EXPECT_EQ(kRed, m_list->m_crFrame);
  EXPECT_EQ(12, m_list->m_nFrameWidth);
  EXPECT_FALSE(m_list->m_bFrame);
  EXPECT_EQ(82, m_list->m_nFontHeight);
  EXPECT_EQ(0, m_list->GetCount());
  WritePicture("a.jpg");
  ASSERT_TRUE(m_list->AddPicture(Path("a.jpg"), CPoint(0, 0), CSize(10, 10), false));
  m_list->AddBox(CPoint(0, 0), CSize(10, 10), 0, false);
  m_list->SetFrame(kGrey, true);
  m_list->SetFrameWidth(4);
  ASSERT_TRUE(m_list->AddPicture(Path("a.jpg"), CPoint(0, 0), CSize(10, 10), false));
  m_list->AddBox(CPoint(0, 0), CSize(10, 10), 0, false);
  struct Frame {
    COLORREF colour;
    int width;
    bool on;
  };
  const Frame expected[] = {{kRed, 12, false}, {kGrey, 12, true}, {kGrey, 4, true}, {kGrey, 12, true}};
  ASSERT_EQ(4, m_list->GetCount());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].colour, m_list->GetItem(i)->m_crFrame);
    EXPECT_EQ(expected[i].width, m_list->GetItem(i)->m_nFrameWidth);
    EXPECT_EQ(expected[i].on, m_list->GetItem(i)->m_bFrame);
  }
}

TEST_F(KwImageListTest, TheFontHeightAppliesToItemsBuiltLater) {
  WritePicture("a.jpg");
  m_list->AddBox(CPoint(0, 0), CSize(10, 10), 0, false);
  m_list->SetFontHeight(24);
  m_list->AddBox(CPoint(0, 0), CSize(10, 10), 0, false);
  ASSERT_TRUE(m_list->AddPicture(Path("a.jpg"), CPoint(0, 0), CSize(10, 10), false));
  m_list->SetFontHeight(0);
  m_list->AddBox(CPoint(0, 0), CSize(10, 10), 0, false);
  const int expected[] = {82, 24, 24, 82};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(expected[i], m_list->GetItem(i)->m_nFontHeight) << i;
}

TEST_F(KwImageListTest, ItemsArePlacedByCornerOrByCentre) {
  WritePicture("a.jpg");
  struct Case {
    const char* name;
    bool box;
    CSize size;
    bool centre;
    CPoint pos;
    CSize drawnSize;
  };
  const Case cases[] = {
      {"box by its centre", true, CSize(140, 140), true, CPoint(10, 380), CSize(140, 140)},
      {"box by its corner", true, CSize(140, 140), false, CPoint(80, 450), CSize(140, 140)},
      {"picture by its centre", false, CSize(101, 51), true, CPoint(30, 425), CSize(101, 51)},
      {"picture of width 0", false, CSize(0, 50), false, CPoint(80, 450), CSize(0, 50)},
      // A negative width keeps the picture's own size; the halves are truncated toward 0.
      {"picture at its own size", false, CSize(-3, -3), true, CPoint(81, 451), CSize(24, 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_list = std::make_unique<CKwImageList>(m_display.get());
    if (c.box) {
      EXPECT_TRUE(m_list->AddBox(CPoint(80, 450), c.size, 0, c.centre));
    } else {
      EXPECT_TRUE(m_list->AddPicture(Path("a.jpg"), CPoint(80, 450), c.size, c.centre));
    }
    ASSERT_EQ(1, m_list->GetCount());
    EXPECT_EQ(c.pos, m_list->GetItem(0)->m_ptPos);
    EXPECT_EQ(c.drawnSize, m_list->GetItem(0)->m_size);
  }
}

TEST_F(KwImageListTest, DrawTakesTheRangeItIsGiven) {
  struct Case {
    int first;
    int last;
    std::set<int> drawn;
  };
  const Case cases[] = {
      {-1, -1, {0, 1, 2, 3, 4}}, {2, -1, {2, 3, 4}}, {3, 1, {}}, {1, 1, {1}},
      {-1, 2, {0, 1, 2}},        {3, 7, {3, 4}},
  };
  AddRowOfBoxes(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Draw(" << c.first << ", " << c.last << ")");
    Fill(m_display->GetBackSurface()->m_pSurface, [](int, int) { return kWhite; });
    m_list->Draw(c.first, c.last);
    const std::vector<uint32_t> pixels = BackPixels();
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(c.drawn.count(i) ? Rgb(BoxFill(i)) : kWhite, At(pixels, 30 + 60 * i, 30)) << i;
    }
  }
}

TEST_F(KwImageListTest, AnEmptyListDrawsNothing) {
  testing_support::TraceCapture traces;
  const platform::GdiCounts before = platform::GetGdiCounts();
  m_list->Draw(-1, -1);
  m_list->Draw(0, 0);
  EXPECT_EQ(before.calls, platform::GetGdiCounts().calls);
  EXPECT_EQ(0, traces.AssertionCount());
  EXPECT_EQ(-1, m_list->HitTest(CPoint(0, 0)));
}

TEST_F(KwImageListTest, HitTestCountsTheLeftAndTopEdgesAndTheLowestIndexWins) {
  m_list->AddBox(CPoint(10, 20), CSize(30, 40), 0x0000FF, false);
  m_list->AddBox(CPoint(10, 20), CSize(30, 40), 0x00FF00, false);
  m_list->AddBox(CPoint(30, 50), CSize(30, 30), 0xFF0000, false);
  struct Case {
    CPoint point;
    int hit;
  };
  const Case cases[] = {{CPoint(10, 20), 0}, {CPoint(39, 59), 0},  {CPoint(40, 20), -1},
                        {CPoint(10, 60), -1}, {CPoint(9, 20), -1},  {CPoint(10, 19), -1},
                        {CPoint(35, 55), 0},  {CPoint(45, 65), 2},  {CPoint(60, 65), -1},
                        {CPoint(45, 80), -1}};
  for (const Case& c : cases)
    EXPECT_EQ(c.hit, m_list->HitTest(c.point)) << c.point.x << "," << c.point.y;
  // Drawn in index order: the highest index is on top where they overlap.
  Fill(m_display->GetBackSurface()->m_pSurface, [](int, int) { return kWhite; });
  m_list->Draw(-1, -1);
  const std::vector<uint32_t> pixels = BackPixels();
  EXPECT_EQ(Rgb(0x00FF00), At(pixels, 25, 35));
  EXPECT_EQ(Rgb(0xFF0000), At(pixels, 45, 65));
}

TEST_F(KwImageListTest, NumberedSeriesEndAtTheFirstNumberThatCannotBeOpened) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // B0000n.jpg; "broken" opens but does not decode
    std::vector<std::string> stems;
  };
  const Case cases[] = {
      {"a gap ends the series", {"B00001", "B00002", "B00004"}, {"B00001", "B00002"}},
      {"a broken picture is skipped",
       {"B00001", "B00002 broken", "B00003"},
       {"B00001", "B00003"}},
      {"no first picture", {"B00002", "B00003"}, {}},
      {"only broken pictures", {"B00001 broken"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempFolder folder;
    for (const std::string& file : c.files) {
      const bool broken = file.size() > 6;
      folder.Write("UserData/Märta/" + file.substr(0, 6) + ".jpg",
                   broken ? std::string("\xFF\xD8\xFF\xE0 broken") : FlatJpeg(24, 16, 0x808080));
    }
    m_list = std::make_unique<CKwImageList>(m_display.get());
    m_list->SetFrame(kGrey, true);
    const CString prefix(folder.DevicePath("UserData/Märta/B").c_str());
    EXPECT_EQ(static_cast<int>(c.stems.size()),
              m_list->AddNumberedPictures(prefix, CPoint(0, 0), CSize(480, 426)));
    ASSERT_EQ(static_cast<int>(c.stems.size()), m_list->GetCount());
    for (size_t i = 0; i < c.stems.size(); ++i) {
      const int index = static_cast<int>(i);
      const std::string stem = "UserData/Märta/" + c.stems[i];
      EXPECT_EQ(CString(folder.DevicePath(stem + ".jpg").c_str()), m_list->GetPicturePath(index));
      EXPECT_EQ(CString(folder.DevicePath(stem + ".wav").c_str()), m_list->GetSoundPath(index));
      EXPECT_EQ(CString(folder.DevicePath(stem + ".txt").c_str()), m_list->GetTextPath(index));
      EXPECT_EQ(CPoint(0, 0), m_list->GetItem(index)->m_ptPos);
      EXPECT_EQ(CSize(480, 426), m_list->GetItem(index)->m_size);
      EXPECT_TRUE(m_list->GetItem(index)->m_bFrame);
    }
  }
}

TEST_F(KwImageListTest, APictureThatDoesNotLoadLeavesTheListAsItWas) {
  m_folder.Write("broken.jpg", "\xFF\xD8\xFF\xE0 broken");
  AddRowOfBoxes(1);
  EXPECT_FALSE(m_list->AddPicture(Path("broken.jpg"), CPoint(0, 0), CSize(10, 10), false));
  EXPECT_FALSE(m_list->AddPicture(Path("missing.jpg"), CPoint(0, 0), CSize(10, 10), false));
  EXPECT_EQ(1, m_list->GetCount());
}

TEST_F(KwImageListTest, ABoxWithoutASurfaceKeepsItsIndex) {
  testing_support::TraceCapture traces;
  EXPECT_TRUE(m_list->AddBox(CPoint(0, 0), CSize(0, 0), 0x0000FF, false));
  EXPECT_EQ(testing_support::kTracesOn, traces.AssertionCount() > 0);
  AddRowOfBoxes(1);
  ASSERT_EQ(2, m_list->GetCount());
  EXPECT_EQ(nullptr, m_list->GetItem(0)->m_pSurface);
  EXPECT_EQ(1, m_list->HitTest(CPoint(10, 10)));
}

TEST_F(KwImageListTest, IndexesOutsideTheListGiveNothing) {
  WritePicture("a.jpg");
  ASSERT_TRUE(m_list->AddPicture(Path("a.jpg"), CPoint(0, 0), CSize(10, 10), false));
  for (int i : {-1, 1, 7}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(nullptr, m_list->GetItem(i));
    EXPECT_TRUE(m_list->GetPicturePath(i).IsEmpty());
    EXPECT_TRUE(m_list->GetSoundPath(i).IsEmpty());
    EXPECT_TRUE(m_list->GetTextPath(i).IsEmpty());
    m_list->SetSoundPath(i, _T("\\elsewhere.wav"));
  }
  EXPECT_EQ(Path("a.wav"), m_list->GetSoundPath(0));
  m_list->SetSoundPath(0, _T("\\ding.wav"));
  EXPECT_EQ(CString(_T("\\ding.wav")), m_list->GetSoundPath(0));
}

TEST_F(KwImageListTest, SelectionAndHighlightWorkOnTheFirstFourItems) {
  AddRowOfBoxes(6);
  const COLORREF kMark = 0x00FF00;
  struct Step {
    const char* name;
    int toggled;
    bool result;
    int selected;  // -1: none
  };
  const Step steps[] = {
      {"select 1", 1, true, 1},        {"select 2 instead", 2, true, 2},
      {"deselect 2", 2, false, -1},    {"select 3", 3, true, 3},
      {"a negative index deselects", -1, false, -1},
      {"item 4 is not selectable", 4, false, -1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.result, m_list->ToggleSelection(s.toggled, kMark));
    for (int i = 0; i < 6; ++i) {
      CKwImageButton* item = m_list->GetItem(i);
      EXPECT_EQ(i == s.selected, item->m_bSelected) << i;
      // Deselected items take the list's frame colour; items 4 and 5 keep their own.
      EXPECT_EQ(i == s.selected ? kMark : (i < 4 ? kRed : kGrey), item->m_crFrame) << i;
      EXPECT_TRUE(item->m_bFrame) << i;
    }
  }
  m_list->Highlight(2, kMark);
  for (int i = 0; i < 6; ++i) {
    CKwImageButton* item = m_list->GetItem(i);
    EXPECT_EQ(i == 2 || i > 3, item->m_bFrame) << i;
    EXPECT_EQ(i == 2 ? kMark : (i < 4 ? 0xFF0000 : kGrey), item->m_crFrame) << i;
  }
  m_list->Highlight(-1, kMark);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(m_list->GetItem(i)->m_bFrame) << i;
}

TEST_F(KwImageListTest, HitTestItems4And5LooksAtThoseTwoOnly) {
  AddRowOfBoxes(6);
  struct Case {
    CPoint point;
    int hit;
  };
  for (const Case& c : {Case{CPoint(30, 30), -1}, Case{CPoint(210, 30), -1},
                        Case{CPoint(250, 30), 4}, Case{CPoint(310, 49), 5},
                        Case{CPoint(350, 30), -1}})
    EXPECT_EQ(c.hit, m_list->HitTestItems4And5(c.point)) << c.point.x;
  // With fewer items there is nothing to hit.
  m_list = std::make_unique<CKwImageList>(m_display.get());
  AddRowOfBoxes(5);
  EXPECT_EQ(-1, m_list->HitTestItems4And5(CPoint(310, 30)));
  EXPECT_EQ(4, m_list->HitTestItems4And5(CPoint(250, 30)));
}

}  // namespace
