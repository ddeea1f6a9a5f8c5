#include "KwUserChoiceLayer.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KwCheckListModule.h"
#include "core/Utf.h"
#include "device/Backends.h"
#include "support/Activity.h"
#include "support/PictureFixture.h"

namespace {

using testing_support::Screen;
using Lines = std::vector<std::string>;

constexpr uint32_t kCaptionInk = 0x010101;

class KwUserChoiceLayerTest : public testing_support::PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    m_folder.Write("ding.wav", testing_support::Wav(testing_support::kClickSoundMs));
  }
  void TearDown() override {
    m_menu.reset();
    m_setup.reset();
    PictureFixture::TearDown();
  }

  // The application folder, ending in a backslash.
  CString AppFolder() const { return CString(m_folder.DevicePath().c_str()); }
  // Reads setup.txt holding bytes (none: no file) and builds the start menu over it.
  CKwUserChoiceLayer* Build(const std::optional<std::string>& bytes) {
    m_menu.reset();
    if (bytes) m_folder.Write("setup.txt", *bytes);
    bool ok = false;
    m_setup = std::make_unique<CKwSetupFileParser>(Path("setup.txt"), &ok);
    m_menu = std::make_unique<CKwUserChoiceLayer>(m_display.get(), m_setup.get(), AppFolder());
    return m_menu.get();
  }
  // Whether item i's own pixels hold caption ink.
  bool Captioned(int i) const {
    for (uint32_t pixel : Read(m_menu->m_pButtons->GetItem(i)->m_pSurface))
      if ((pixel & 0xFFFFFF) == kCaptionInk) return true;
    return false;
  }
  static Lines UserTraces(const testing_support::TraceCapture& traces) {
    Lines users;
    for (const std::string& line : traces.Lines())
      if (line.rfind("User = ", 0) == 0) users.push_back(line);
    return users;
  }

  std::unique_ptr<CKwSetupFileParser> m_setup;
  std::unique_ptr<CKwUserChoiceLayer> m_menu;
};

TEST_F(KwUserChoiceLayerTest, TheBoxesLieWhereTheScreenSizePutsThem) {
  struct Case {
    Screen screen;
    CSize title;
    std::vector<CPoint> corners;
  };
  const Case cases[] = {
      {Screen{480, 640}, CSize(480, 240),
       {CPoint(10, 300), CPoint(170, 300), CPoint(330, 300), CPoint(10, 460), CPoint(170, 460),
        CPoint(330, 460)}},
      // Narrower than 420 pixels: the boxes of a row overlap, the first starts off the screen.
      {Screen{400, 640}, CSize(400, 240),
       {CPoint(-4, 300), CPoint(129, 300), CPoint(262, 300), CPoint(-4, 460), CPoint(129, 460),
        CPoint(262, 460)}},
      // Row 2 reaches past the bottom, to y = 520.
      {Screen{640, 480}, CSize(640, 160),
       {CPoint(36, 220), CPoint(249, 220), CPoint(462, 220), CPoint(36, 380), CPoint(249, 380),
        CPoint(462, 380)}},
  };
  const COLORREF fills[] = {0x00FF6464, 0x006464FF, 0x0064FF64, 0x00FF6464,
                            0x0064FFFF, 0x00FF64FF, 0x00FFFF64};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.width << " x " << c.screen.height);
    ReopenDisplay(c.screen);
    CKwImageList* boxes = Build(std::nullopt)->m_pButtons;
    ASSERT_EQ(7, boxes->GetCount());
    EXPECT_EQ(CPoint(0, 20), boxes->GetItem(0)->m_ptPos);
    EXPECT_EQ(c.title, boxes->GetItem(0)->m_size);
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(c.corners[i - 1], boxes->GetItem(i)->m_ptPos) << i;
      EXPECT_EQ(CSize(140, 140), boxes->GetItem(i)->m_size) << i;
    }
    for (int i = 0; i <= 6; ++i) {
      EXPECT_EQ(Rgb(fills[i]), Read(boxes->GetItem(i)->m_pSurface)[0] & 0xFFFFFF) << i;
      EXPECT_TRUE(boxes->GetItem(i)->m_bFrame) << i;
      EXPECT_EQ(0x5A5A5Au, boxes->GetItem(i)->m_crFrame) << i;
    }
    m_menu.reset();
  }
}

TEST_F(KwUserChoiceLayerTest, TheFirstNamesLabelTheFirstBoxesAndGetTheClickSound) {
  testing_support::TraceCapture traces;
  CKwUserChoiceLayer* menu = Build("#USERCHOICES\r\nAnna M\xE4rta\r\n#GRIS\r\n1 2\r\n");
  EXPECT_EQ(testing_support::Traced({"User = 'Anna'\n", "User = 'Märta'\n"}), UserTraces(traces));
  EXPECT_EQ(m_setup.get(), menu->m_pSetup);
  CKwImageList* boxes = menu->m_pButtons;
  // The click sound's path is the application folder and "\ding.wav" as they join.
  const CString ding = AppFolder() + _T("\\ding.wav");
  for (int i = 0; i <= 6; ++i) {
    SCOPED_TRACE(i);
    const bool named = i == 1 || i == 2;
    EXPECT_EQ(i == 0 || named, Captioned(i));
    EXPECT_EQ(named ? ding : CString(), boxes->GetSoundPath(i));
    EXPECT_EQ(i == 0 ? 82 : 24, boxes->GetItem(i)->m_nFontHeight);
  }
}

TEST_F(KwUserChoiceLayerTest, NamesAfterTheSixthAreLeftOut) {
  testing_support::TraceCapture traces;
  CKwUserChoiceLayer* menu = Build("#USERCHOICES A B C D E F G H\r\n");
  EXPECT_EQ(testing_support::Traced({"User = 'A'\n", "User = 'B'\n", "User = 'C'\n",
                                     "User = 'D'\n", "User = 'E'\n", "User = 'F'\n"}),
            UserTraces(traces));
  EXPECT_EQ(7, menu->m_pButtons->GetCount());
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(Captioned(i)) << i;
  EXPECT_EQ(-1, menu->OnTap(0, CPoint(240, 630)));
  EXPECT_EQ(0, traces.AssertionCount());
}

TEST_F(KwUserChoiceLayerTest, WithoutNamesEveryBoxIsBlank) {
  for (const std::optional<std::string>& setup :
       {std::optional<std::string>(), std::optional<std::string>("#GRIS 1 2 3\r\n")}) {
    CKwUserChoiceLayer* menu = Build(setup);
    for (int i = 1; i <= 6; ++i) {
      EXPECT_FALSE(Captioned(i)) << i;
      EXPECT_TRUE(menu->m_pButtons->GetSoundPath(i).IsEmpty()) << i;
    }
  }
}

TEST_F(KwUserChoiceLayerTest, TapsAnswerTheBoxAndPlayItsSound) {
  struct Case {
    CPoint point;
    int box;
    Lines sounds;
  };
  const Case cases[] = {
      {CPoint(10, 300), 1, {"start ding.wav @0"}},
      {CPoint(149, 439), 1, {"start ding.wav @0"}},
      {CPoint(150, 300), -1, {}},
      {CPoint(10, 440), -1, {}},
      {CPoint(170, 300), 2, {"start ding.wav @0"}},
      // A box without a name hands the empty path to the sound player.
      {CPoint(400, 370), 3, {"start (default sound) @0"}},
      {CPoint(240, 20), 0, {}},
      {CPoint(479, 259), 0, {}},
      {CPoint(240, 10), -1, {}},
      {CPoint(240, 620), -1, {}},
  };
  Build("#USERCHOICES Anna M\xE4rta");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
    platform::GetDevice().Voice().Stop();
    platform::DefaultVoice().Reset();
    EXPECT_EQ(c.box, m_menu->OnTap(0, c.point));
    EXPECT_EQ(c.sounds, SoundLog());
  }
  // The sound played is the application folder's ding.wav, by the path as it was joined.
  platform::DefaultVoice().Reset();
  m_menu->OnTap(0, CPoint(200, 330));
  ASSERT_EQ(1u, platform::DefaultVoice().Log().size());
  EXPECT_EQ((AppFolder() + _T("\\ding.wav")).Str(), platform::DefaultVoice().Log()[0].name);
}

TEST_F(KwUserChoiceLayerTest, WhereBoxesOverlapTheLowerNumberAnswers) {
  ReopenDisplay(Screen{400, 640});
  Build("#USERCHOICES Anna Bo Cecilia");
  struct Case {
    CPoint point;
    int box;
  };
  for (const Case& c : {Case{CPoint(0, 350), 1}, Case{CPoint(130, 350), 1},
                        Case{CPoint(136, 350), 2}, Case{CPoint(265, 500), 5},
                        Case{CPoint(269, 500), 6}})
    EXPECT_EQ(c.box, m_menu->OnTap(0, c.point)) << c.point.x;
}

TEST_F(KwUserChoiceLayerTest, TheMenuLooksAsItShould) {
  Build("#USERCHOICES\r\nAnna M\xE4rta Olle\r\n");
  m_menu->Draw(nullptr);
  // The background shows above the title box and between the boxes.
  EXPECT_EQ(Rgb(0x00FF9696), Shown(240, 5));
  EXPECT_EQ(Rgb(0x00FF9696), Shown(240, 620));
  EXPECT_TRUE(ScreenMatchesReference("start-menu"));
}

// On a landscape screen the lower row reaches past the bottom; on one narrower than 420 pixels
// the outer boxes start and end off the screen. Each box shows filled, framed and labelled as
// far as it lies on the screen, and drawing asserts nothing.
TEST_F(KwUserChoiceLayerTest, BoxesPartlyOffTheScreenShowAsFarAsTheyLieOnIt) {
  struct Case {
    Screen screen;
    const char* reference;
    std::vector<std::pair<CPoint, COLORREF>> shown;
  };
  const Case cases[] = {
      // Row 2 spans y = 380 to 520: box 4's fill and its upper frame show.
      {Screen{800, 480}, "start-menu-800x480",
       {{CPoint(100, 475), 0x0064FFFF}, {CPoint(700, 479), 0x00FFFF64},
        {CPoint(133, 380), 0x005A5A5A}}},
      // Boxes 1 and 4 start at x = -4, boxes 3 and 6 end at x = 402.
      {Screen{400, 640}, "start-menu-400x640",
       {{CPoint(20, 310), 0x006464FF}, {CPoint(380, 310), 0x00FF6464},
        {CPoint(20, 590), 0x0064FFFF}, {CPoint(380, 590), 0x00FFFF64}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    m_menu.reset();
    ReopenDisplay(c.screen);
    testing_support::TraceCapture traces;
    Build("#USERCHOICES Anna Bo Cecilia David Emil Fia");
    m_menu->Draw(nullptr);
    EXPECT_EQ(0, traces.AssertionCount());
    for (const auto& [point, colour] : c.shown)
      EXPECT_EQ(Rgb(colour), Shown(point.x, point.y)) << point.x << "," << point.y;
    EXPECT_TRUE(ScreenMatchesReference(c.reference));
  }
}

// The whole way from a setup file in Windows-1252 to the user's own folder, named in UTF-8
// on the disk: the menu's second box opens Märta's list.
TEST_F(KwUserChoiceLayerTest, ANamedBoxLeadsToTheUsersFolder) {
  const testing_support::Picture done{0xFFFFFF, ""};
  testing_support::WriteActivity(m_folder, "UserData/Märta/", {{0x40C040, "Sk\xF6lj"}}, &done);
  Build("#USERCHOICES Anna M\xE4rta");
  ASSERT_EQ(2, m_menu->OnTap(0, CPoint(200, 330)));
  const CString name = m_menu->m_pSetup->m_aUserChoices[1];
  EXPECT_EQ(CString(u"Märta"), name);
  m_menu.reset();
  platform::DefaultVoice().Reset();
  CKwCheckListModule list(&m_view, m_display.get(),
                          AppFolder() + _T("\\UserData\\") + name + _T("\\"), false,
                          CKwCheckListModule::ModeTap);
  EXPECT_EQ(1, list.m_nStepCount);
  EXPECT_EQ(1, list.m_pDone->GetCount());
  EXPECT_EQ(CString(u"Skölj"), list.m_pSteps->GetItem(0)->m_caption.m_strText);
  EXPECT_EQ("start B00001.wav @0", SoundLog().front());
}

}  // namespace
