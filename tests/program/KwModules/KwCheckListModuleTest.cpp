#include "KwCheckListModule.h"

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "KwMessages.h"
#include "WM_KwRandomGenerators.h"
#include "core/Utf.h"
#include "device/Backends.h"
#include "imaging/PictureMemory.h"
#include "support/Activity.h"
#include "support/PictureFixture.h"
#include "support/TestInput.h"

namespace {

using testing_support::kDoneSoundMs;
using testing_support::Picture;
using Lines = std::vector<std::string>;

constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kFrameGrey = 0x5A5A5A;
constexpr uint32_t kStepColours[] = {0xC04040, 0x40C040, 0x4040C0, 0xC0C040, 0xC040C0, 0x40C0C0};
constexpr uint32_t kDoneColour = 0xE0E0E0;
const Picture kDone{kDoneColour, ""};

// On 480 x 640: the step area is (0, 0)-(480, 426), the done picture (0, 426)-(480, 639).
const CPoint kInStep(240, 200);
const CPoint kOnDone(240, 530);

class KwCheckListModuleTest : public testing_support::PictureFixture {
 protected:
  // The user's folder with count steps of the colours of kStepColours, and Klart.jpg when
  // done is true.
  void WriteSteps(int count, bool done = true) {
    std::vector<Picture> steps;
    for (int i = 0; i < count; ++i) steps.push_back(Picture{kStepColours[i], ""});
    testing_support::WriteActivity(m_folder, kUser, steps, done ? &kDone : nullptr);
  }
  // A case of a table starts with no user folder, no sounds, no messages, at time 0.
  void StartAfresh() {
    std::filesystem::remove_all(m_folder.Path() / "UserData");
    platform::GetDevice().Voice().Stop();
    platform::DefaultVoice().Reset();
    m_soundsSeen = 0;
    m_posted.Clear();
    platform::UseVirtualClock();
  }
  CString Folder() const { return Path("UserData/Märta") + _T("\\"); }
  std::unique_ptr<CKwCheckListModule> Make(bool shuffle = false,
                                           int mode = CKwCheckListModule::ModeTap) {
    return std::make_unique<CKwCheckListModule>(&m_view, m_display.get(), Folder(), shuffle,
                                                mode);
  }
  // How many WM_REDRAWVIEW (both parameters 0) reached the view.
  int Redraws() const {
    int count = 0;
    for (const MSG& msg : m_posted.Messages({WM_REDRAWVIEW})) {
      EXPECT_EQ(m_viewWindow, msg.hwnd);
      EXPECT_EQ(0u, msg.wParam);
      EXPECT_EQ(0, msg.lParam);
      ++count;
    }
    return count;
  }
  // The sounds started, cut and ended since the last call.
  Lines NewSounds() {
    const Lines all = SoundLog();
    Lines fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(m_soundsSeen, all.size())),
                all.end());
    m_soundsSeen = all.size();
    return fresh;
  }
  // Whether a decoded picture's colour is expected, within the codec's few steps.
  static bool Near(uint32_t expected, uint32_t actual) {
    for (int shift : {0, 8, 16}) {
      const int e = static_cast<int>((expected >> shift) & 0xFF);
      const int a = static_cast<int>((actual >> shift) & 0xFF);
      if (std::abs(e - a) > 6) return false;
    }
    return true;
  }
  // Whether the whole screen shows colour.
  static bool AllShown(uint32_t colour) {
    const auto& device = platform::GetDevice();
    for (uint32_t pixel : device.ShownPixels())
      if ((pixel & 0xFFFFFF) != colour) return false;
    return true;
  }
  // The file name of a path.
  static std::string FileName(const CString& path) {
    const std::string utf8 = platform::Utf16ToUtf8(path.Str());
    return utf8.substr(utf8.find_last_of('\\') + 1);
  }

  static constexpr const char* kUser = "UserData/Märta/";
  testing_support::PostedMessageLog m_posted;
  size_t m_soundsSeen = 0;
};

TEST_F(KwCheckListModuleTest, OneStepThenGreenThenStop) {
  WriteSteps(1);
  auto list = Make();
  // The start's tap at (0, 0) lies in the step area: the sound starts a second time at once.
  EXPECT_EQ((Lines{"start B00001.wav @0", "cut B00001.wav @0", "start B00001.wav @0"}),
            NewSounds());
  EXPECT_EQ(CKwCheckListModule::StateRunning, list->m_nState);
  EXPECT_EQ(0, list->m_nCurrentStep);
  EXPECT_EQ(1, list->m_nStepCount);
  EXPECT_EQ(0, Redraws());
  list->Draw(nullptr);
  EXPECT_TRUE(Near(kStepColours[0], Shown(kInStep.x, kInStep.y)));
  EXPECT_TRUE(Near(kDoneColour, Shown(kOnDone.x, kOnDone.y)));
  // The frames lie along both pictures' edges; the done picture's covers the last row.
  EXPECT_EQ(kFrameGrey, Shown(240, 426));
  EXPECT_EQ(kFrameGrey, Shown(240, 639));

  EXPECT_TRUE(list->OnTap(0, kOnDone));
  // The done sound is heard to its end before the tap returns.
  EXPECT_EQ(static_cast<platform::Millis>(kDoneSoundMs), platform::Now());
  EXPECT_EQ((Lines{"cut B00001.wav @0", "start Klart.wav @0", "end Klart.wav @700"}), NewSounds());
  EXPECT_EQ(CKwCheckListModule::StateFinished, list->m_nState);
  EXPECT_EQ(1, Redraws());
  list->Draw(nullptr);
  EXPECT_TRUE(AllShown(kGreen));

  testing_support::TraceCapture traces;
  EXPECT_FALSE(list->OnTap(0, kInStep));
  EXPECT_EQ(testing_support::Traced({"Stop!\n"}), traces.Lines());
  EXPECT_EQ(Lines{}, NewSounds());
  EXPECT_EQ(1, Redraws());
}

TEST_F(KwCheckListModuleTest, TheNthDoneTapFinishesAndAnyTapAfterItEnds) {
  for (const CPoint last : {kInStep, kOnDone, CPoint(240, 639), CPoint(-5, -5)}) {
    SCOPED_TRACE(::testing::Message() << last.x << "," << last.y);
    StartAfresh();
    WriteSteps(3);
    auto list = Make();
    NewSounds();
    for (int step = 1; step <= 3; ++step) {
      list->Draw(nullptr);
      EXPECT_TRUE(Near(kStepColours[step - 1], Shown(kInStep.x, kInStep.y))) << step;
      EXPECT_TRUE(list->OnTap(0, kOnDone));
      EXPECT_EQ(step, Redraws());
    }
    EXPECT_EQ(CKwCheckListModule::StateFinished, list->m_nState);
    EXPECT_FALSE(list->OnTap(0, last));
  }
}

TEST_F(KwCheckListModuleTest, TapsAreToldApartByTheAreaTheyHit) {
  struct Case {
    CPoint point;
    Lines sounds;
    int step;
    int redraws;
  };
  const Case cases[] = {
      {CPoint(0, 425), {"cut B00001.wav @0", "start B00001.wav @0"}, 0, 0},
      {CPoint(479, 426),
       {"cut B00001.wav @0", "start Klart.wav @0", "end Klart.wav @700", "start B00002.wav @700"},
       1,
       1},
      {CPoint(240, 639), {}, 0, 0},
      {CPoint(480, 300), {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
    StartAfresh();
    WriteSteps(2);
    auto list = Make();
    NewSounds();
    EXPECT_TRUE(list->OnTap(0, c.point));
    EXPECT_EQ(c.sounds, NewSounds());
    EXPECT_EQ(c.step, list->m_nCurrentStep);
    EXPECT_EQ(c.redraws, Redraws());
  }
}

// The list that taps on the tap window go to.
CKwCheckListModule* g_tapped = nullptr;

LRESULT CALLBACK TapWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN && g_tapped != nullptr) {
    g_tapped->OnTap(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The step area is the upper two thirds of the height, rounded down, and the done picture
// the third below it, also where the height is no multiple of 3 and two thirds of the
// height differ from twice a third.
TEST_F(KwCheckListModuleTest, TheStepAreaIsTwoThirdsOfTheHeightRoundedDown) {
  const struct {
    int width;
    int height;
    int stepHeight;
    int doneHeight;
  } cases[] = {{480, 640, 426, 213}, {480, 641, 427, 213}, {600, 800, 533, 266},
               {480, 642, 428, 214}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    testing_support::Screen screen;
    screen.width = c.width;
    screen.height = c.height;
    ReopenDisplay(screen);
    StartAfresh();
    WriteSteps(2);
    auto list = Make();
    ASSERT_EQ(2, list->m_nStepCount);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(CPoint(0, 0), list->m_pSteps->GetItem(i)->m_ptPos) << i;
      EXPECT_EQ(CSize(c.width, c.stepHeight), list->m_pSteps->GetItem(i)->m_size) << i;
    }
    ASSERT_EQ(1, list->m_pDone->GetCount());
    EXPECT_EQ(CPoint(0, c.stepHeight), list->m_pDone->GetItem(0)->m_ptPos);
    EXPECT_EQ(CSize(c.width, c.doneHeight), list->m_pDone->GetItem(0)->m_size);
    NewSounds();
    // The last row of the step area replays the step; the row below it is the done picture.
    EXPECT_TRUE(list->OnTap(0, CPoint(c.width / 2, c.stepHeight - 1)));
    EXPECT_EQ((Lines{"cut B00001.wav @0", "start B00001.wav @0"}), NewSounds());
    EXPECT_EQ(0, list->m_nCurrentStep);
    EXPECT_EQ(0, Redraws());
    EXPECT_TRUE(list->OnTap(0, CPoint(c.width / 2, c.stepHeight)));
    EXPECT_EQ(1, list->m_nCurrentStep);
    EXPECT_EQ(1, Redraws());
    list->Draw(nullptr);
    EXPECT_TRUE(Near(kStepColours[1], Shown(c.width / 2, c.stepHeight / 2)));
    EXPECT_TRUE(Near(kDoneColour, Shown(c.width / 2, c.stepHeight + c.doneHeight / 2)));
  }
}

TEST_F(KwCheckListModuleTest, TwoQuickDoneTapsPlayTheDoneSoundTwiceAndMoveOnTwice) {
  WriteSteps(3);
  auto list = Make();
  NewSounds();
  // A window over the view hands its taps to the list, as the view does.
  WNDCLASSW windowClass;
  memset(&windowClass, 0, sizeof(windowClass));
  windowClass.lpfnWndProc = TapWindowProc;
  windowClass.lpszClassName = u"KwTapWindow";
  RegisterClassW(&windowClass);
  HWND taps = CreateWindowExW(0, u"KwTapWindow", u"Taps", WS_CHILD | WS_VISIBLE, 0, 0, 480, 640,
                              m_frameWindow, NULL, NULL, NULL);
  ASSERT_NE(nullptr, taps);
  g_tapped = list.get();
  // Both taps arrive before the first is handled; the second waits while the done sound plays.
  testing_support::InjectTap(kOnDone.x, kOnDone.y);
  testing_support::InjectTap(kOnDone.x, kOnDone.y);
  testing_support::RunUntilIdle();
  g_tapped = nullptr;
  DestroyWindow(taps);
  EXPECT_EQ((Lines{"cut B00001.wav @0", "start Klart.wav @0", "end Klart.wav @700",
                   "start B00002.wav @700", "cut B00002.wav @700", "start Klart.wav @700",
                   "end Klart.wav @1400", "start B00003.wav @1400"}),
            NewSounds());
  EXPECT_EQ(2, list->m_nCurrentStep);
  EXPECT_EQ(2, Redraws());
}

TEST_F(KwCheckListModuleTest, WithoutADonePictureTheListStaysOnItsStep) {
  WriteSteps(2, false);
  auto list = Make();
  NewSounds();
  EXPECT_EQ(0, list->m_pDone->GetCount());
  EXPECT_TRUE(list->OnTap(0, kOnDone));
  EXPECT_EQ(Lines{}, NewSounds());
  EXPECT_EQ(0, list->m_nCurrentStep);
  EXPECT_EQ(0, Redraws());
  list->Draw(nullptr);
  EXPECT_TRUE(Near(kStepColours[0], Shown(kInStep.x, kInStep.y)));
  EXPECT_EQ(kGreen, Shown(kOnDone.x, kOnDone.y));
  EXPECT_EQ(kGreen, Shown(0, 639));
}

TEST_F(KwCheckListModuleTest, AFolderWithoutStepsIsFinishedFromTheStart) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    int mode;
  };
  const Case cases[] = {
      {"no folder", {}, CKwCheckListModule::ModeTap},
      {"only the done picture", {"Klart.jpg"}, CKwCheckListModule::ModeTap},
      {"no first step", {"B00002.jpg", "Klart.jpg"}, CKwCheckListModule::ModeTap},
      {"a broken first step", {"B00001.jpg broken", "Klart.jpg"}, CKwCheckListModule::ModeTap},
      {"key mode", {"Klart.jpg"}, CKwCheckListModule::ModeKey},
      {"no such mode", {"B00001.jpg"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    for (const std::string& file : c.files) {
      const bool broken = file.size() > 10;
      m_folder.Write(std::string(kUser) + file.substr(0, 10),
                     broken ? std::string("\xFF\xD8 broken") : testing_support::FlatJpeg(8, 8, 0));
    }
    testing_support::TraceCapture traces;
    auto list = Make(false, c.mode);
    EXPECT_EQ(0, list->m_nStepCount);
    EXPECT_EQ(0, list->m_aOrder.GetSize());
    EXPECT_EQ(CKwCheckListModule::StateFinished, list->m_nState);
    list->Draw(nullptr);
    EXPECT_TRUE(AllShown(kGreen));
    EXPECT_EQ(0, list->OnKey(VK_RETURN, TRUE));
    EXPECT_EQ(CKwCheckListModule::StateFinished, list->m_nState);
    EXPECT_EQ(Lines{}, NewSounds());
    EXPECT_EQ(0, Redraws());
    EXPECT_EQ(0, traces.AssertionCount());
    testing_support::TraceCapture stop;
    EXPECT_FALSE(list->OnTap(0, kInStep));
    EXPECT_EQ(testing_support::Traced({"Stop!\n"}), stop.Lines());
  }
}

// The order the list draws for a seed: each new draw that is not yet in the order joins it.
std::vector<int> DrawnOrder(int seed, int count) {
  CKwRandomGenerator generator;
  generator.SetSeed(seed);
  std::vector<int> order;
  while (static_cast<int>(order.size()) < count) {
    const int r = static_cast<int>(generator.Uniform() * count);
    if (std::find(order.begin(), order.end(), r) == order.end()) order.push_back(r);
  }
  return order;
}

std::vector<int> OrderOf(const CKwCheckListModule& list) {
  std::vector<int> order;
  for (INT_PTR k = 0; k < list.m_aOrder.GetSize(); ++k) order.push_back(list.m_aOrder[k]);
  return order;
}

TEST_F(KwCheckListModuleTest, ShuffledOrdersFollowTheSecondTheListWasBuiltIn) {
  WriteSteps(6);
  const uint32_t now = static_cast<uint32_t>(time(nullptr));
  auto first = Make(true);
  const std::vector<int> order = OrderOf(*first);
  EXPECT_EQ(DrawnOrder(static_cast<int>(now * 10000u), 6), order);
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), sorted);
  // The first step shown is the one the order puts first, with its own sound.
  EXPECT_EQ("start B0000" + std::to_string(order[0] + 1) + ".wav @0", NewSounds().front());

  platform::AdvanceVirtualClock(999);
  EXPECT_EQ(order, OrderOf(*Make(true)));
  platform::AdvanceVirtualClock(1);
  const std::vector<int> later = OrderOf(*Make(true));
  EXPECT_EQ(DrawnOrder(static_cast<int>((now + 1) * 10000u), 6), later);
  EXPECT_NE(order, later);
  // Unshuffled, the same second gives the file order.
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), OrderOf(*Make(false)));
}

// The picture shown is the one the order names, not the one at the same place among the
// files: the list is built in a second whose order puts neither of the first two steps in
// its own place.
TEST_F(KwCheckListModuleTest, EachStepShownIsThePictureTheShuffledOrderNames) {
  WriteSteps(6);
  const auto orderNow = [] {
    return DrawnOrder(static_cast<int>(static_cast<uint32_t>(time(nullptr)) * 10000u), 6);
  };
  for (int second = 0; second < 100 && (orderNow()[0] == 0 || orderNow()[1] == 1); ++second)
    platform::AdvanceVirtualClock(1000);
  const std::vector<int> order = orderNow();
  ASSERT_NE(0, order[0]);
  ASSERT_NE(1, order[1]);
  auto list = Make(true);
  ASSERT_EQ(order, OrderOf(*list));
  NewSounds();
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    list->Draw(nullptr);
    EXPECT_TRUE(Near(kStepColours[order[k]], Shown(kInStep.x, kInStep.y)));
    EXPECT_TRUE(list->OnTap(0, kOnDone));
    const Lines sounds = NewSounds();
    ASSERT_FALSE(sounds.empty());
    if (k < 5) {
      EXPECT_EQ(0u, sounds.back().rfind("start B0000" + std::to_string(order[k + 1] + 1) + ".wav"))
          << sounds.back();
    }
  }
  list->Draw(nullptr);
  EXPECT_TRUE(AllShown(kGreen));
}

TEST_F(KwCheckListModuleTest, KeyModeMovesOnWithEnterRoundAndRound) {
  WriteSteps(3);
  auto list = Make(false, CKwCheckListModule::ModeKey);
  EXPECT_EQ(0, list->m_pDone->GetCount());
  EXPECT_EQ(CSize(480, 640), list->m_pSteps->GetItem(0)->m_size);
  EXPECT_EQ(CKwCheckListModule::StateNotStarted, list->m_nState);
  list->Draw(nullptr);
  EXPECT_TRUE(Near(kStepColours[0], Shown(240, 600)));
  struct Key {
    UINT vk;
    BOOL down;
    int step;
    int redraws;
  };
  const Key keys[] = {{VK_RETURN, TRUE, 1, 1}, {VK_RETURN, FALSE, 1, 1}, {'A', TRUE, 1, 1},
                      {VK_RETURN, TRUE, 2, 2}, {VK_RETURN, TRUE, 0, 3}};
  for (const Key& key : keys) {
    EXPECT_EQ(0, list->OnKey(key.vk, key.down));
    EXPECT_EQ(key.step, list->m_nCurrentStep);
    EXPECT_EQ(key.redraws, Redraws());
  }
  EXPECT_EQ(CKwCheckListModule::StateRunning, list->m_nState);
  EXPECT_EQ(Lines{}, NewSounds());
  list->Draw(nullptr);
  EXPECT_TRUE(Near(kStepColours[0], Shown(240, 600)));
}

TEST_F(KwCheckListModuleTest, KeyModeStartsOnATapWithTheFirstSound) {
  WriteSteps(2);
  auto list = Make(false, CKwCheckListModule::ModeKey);
  EXPECT_TRUE(list->OnTap(0, CPoint(240, 600)));
  EXPECT_EQ(CKwCheckListModule::StateRunning, list->m_nState);
  EXPECT_EQ(Lines{"start B00001.wav @0"}, NewSounds());
  list->OnKey(VK_RETURN, TRUE);
  EXPECT_TRUE(list->OnTap(0, CPoint(10, 10)));
  EXPECT_EQ((Lines{"cut B00001.wav @0", "start B00002.wav @0"}), NewSounds());
}

TEST_F(KwCheckListModuleTest, TapModeIgnoresKeys) {
  WriteSteps(2);
  auto list = Make();
  NewSounds();
  for (UINT vk : {static_cast<UINT>(VK_RETURN), static_cast<UINT>('A')}) {
    EXPECT_EQ(0, list->OnKey(vk, TRUE));
    EXPECT_EQ(0, list->m_nCurrentStep);
  }
  EXPECT_EQ(0, Redraws());
  EXPECT_EQ(Lines{}, NewSounds());
}

TEST_F(KwCheckListModuleTest, AStepThatDoesNotLoadIsSkippedWithItsFiles) {
  const std::vector<Picture> steps = {{kStepColours[0], "Ett"}, {kStepColours[1], "Tv\xE5"},
                                      {kStepColours[2], "Tre"}, {kStepColours[3], "Fyra"}};
  testing_support::WriteActivity(m_folder, kUser, steps, &kDone);
  m_folder.Write(std::string(kUser) + "B00002.jpg", "\xFF\xD8\xFF\xE0 broken");
  auto list = Make();
  ASSERT_EQ(3, list->m_nStepCount);
  const char* expected[] = {"B00001", "B00003", "B00004"};
  const char* captions[] = {"Ett", "Tre", "Fyra"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::string(expected[i]) + ".wav", FileName(list->m_pSteps->GetSoundPath(i)));
    EXPECT_EQ(std::string(expected[i]) + ".txt", FileName(list->m_pSteps->GetTextPath(i)));
    EXPECT_EQ(CString(platform::Utf8ToUtf16(captions[i]).c_str()),
              list->m_pSteps->GetItem(i)->m_caption.m_strText);
  }
  NewSounds();
  list->OnTap(0, kOnDone);
  list->OnTap(0, kOnDone);
  EXPECT_EQ((Lines{"cut B00001.wav @0", "start Klart.wav @0", "end Klart.wav @700",
                   "start B00003.wav @700", "cut B00003.wav @700", "start Klart.wav @700",
                   "end Klart.wav @1400", "start B00004.wav @1400"}),
            NewSounds());
  list->Draw(nullptr);
  EXPECT_TRUE(Near(kStepColours[3], Shown(kInStep.x, kInStep.y)));
}

TEST_F(KwCheckListModuleTest, AStepWithItsCaptionAndTheGreenEndLookAsTheyShould) {
  // A step photographed in two halves, captioned in Windows-1252, and the done picture.
  testing_support::WriteReferenceStepAndDone(m_folder, kUser);
  auto list = Make();
  list->Draw(nullptr);
  EXPECT_TRUE(ScreenMatchesReference("checklist-step"));
  list->OnTap(0, kOnDone);
  list->Draw(nullptr);
  EXPECT_TRUE(ScreenMatchesReference("checklist-finished"));
}

// On a screen whose height is no multiple of 3 the step area is (2 x H) / 3 high: 533 of 800.
TEST_F(KwCheckListModuleTest, AStepOnATallerScreenLooksAsItShould) {
  ReopenDisplay(testing_support::Screen{600, 800});
  testing_support::WriteReferenceStepAndDone(m_folder, kUser);
  auto list = Make();
  list->Draw(nullptr);
  EXPECT_TRUE(ScreenMatchesReference("checklist-step-600x800"));
}

}  // namespace

namespace {

// The bound of what pictures may hold, set for one test.
// The bound, with this thread on one core while it holds: the layer decodes ahead with the
// cores the asking thread may use less one, so no picture is decoded ahead, and the room a
// list counts before each step is the same however the threads run.
class PictureMemoryBound {
 public:
  explicit PictureMemoryBound(uint64_t bytes) {
    platform::SetPictureMemoryLimit(bytes);
    sched_getaffinity(0, sizeof m_cores, &m_cores);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &m_cores)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    sched_setaffinity(0, sizeof one, &one);
  }
  ~PictureMemoryBound() {
    sched_setaffinity(0, sizeof m_cores, &m_cores);
    platform::SetPictureMemoryLimit(0);
  }
  PictureMemoryBound(const PictureMemoryBound&) = delete;
  PictureMemoryBound& operator=(const PictureMemoryBound&) = delete;

 private:
  cpu_set_t m_cores;
};

// 40 phone photographs of 4000 x 3000 would hold 1.9 GB. In small: 40 steps of 40 x 30 under
// a bound that leaves room for 20 of them besides the room kept for the done picture and
// for the next step's picture, whatever its size.
TEST_F(KwCheckListModuleTest, StepsPastTheMemoryBoundAreLeftOutAndTheDonePictureIsKept) {
  constexpr int kSteps = 40;
  constexpr int kKept = 20;
  constexpr uint64_t kStepBytes = 4 * 40 * 30;
  std::vector<Picture> steps;
  for (int i = 0; i < kSteps; ++i) steps.push_back(Picture{kStepColours[i % 6], ""});
  testing_support::WriteActivity(m_folder, kUser, steps, &kDone, 40, 30);
  for (const int mode : {CKwCheckListModule::ModeTap, CKwCheckListModule::ModeKey}) {
    SCOPED_TRACE(mode);
    // The key mode has no done picture to keep room for.
    const uint64_t room = (mode == CKwCheckListModule::ModeTap ? 2 : 1) *
                          CKwImageList::kMaxPictureBytes;
    const PictureMemoryBound bound(room + kKept * kStepBytes - 1);
    testing_support::TraceCapture traces;
    auto list = Make(false, mode);
    EXPECT_EQ(kKept, list->m_nStepCount);
    EXPECT_EQ(kKept, list->m_pSteps->GetCount());
    EXPECT_EQ(mode == CKwCheckListModule::ModeTap ? 1 : 0, list->m_pDone->GetCount());
    Lines said;
    for (const std::string& line : traces.Lines())
      if (line.rfind("KwImageList: ", 0) == 0) said.push_back(line);
    const uint64_t reserve = room - CKwImageList::kMaxPictureBytes;
    EXPECT_EQ(testing_support::Traced(
                  {"KwImageList: 20 pictures from " + platform::Utf16ToUtf8(Folder().Str()) +
                   "B00021.jpg on left out: the 20 before them hold 96000 bytes of the " +
                   std::to_string(room + kKept * kStepBytes - 1) +
                   " the device has for pictures, keeping 67108864 for the next picture and " +
                   std::to_string(reserve) + " for what is loaded after them\n"}),
              said);
  }
  // The way on: every step kept, then the green screen.
  const PictureMemoryBound bound(2 * CKwImageList::kMaxPictureBytes + kKept * kStepBytes - 1);
  {
    // Pictures decoded elsewhere meanwhile (five steps' worth) hold from the same memory.
    ASSERT_TRUE(platform::TakePictureMemory(5 * kStepBytes));
    auto fewer = Make();
    platform::GivePictureMemory(5 * kStepBytes);
    EXPECT_EQ(kKept - 5, fewer->m_nStepCount);
    EXPECT_EQ(1, fewer->m_pDone->GetCount());
  }
  auto list = Make();
  for (int step = 1; step <= kKept; ++step) EXPECT_TRUE(list->OnTap(0, kOnDone));
  EXPECT_EQ(CKwCheckListModule::StateFinished, list->m_nState);
}

TEST_F(KwCheckListModuleTest, WithoutRoomForTheDonePictureNoStepIsLoaded) {
  WriteSteps(2);
  const PictureMemoryBound bound(CKwImageList::kMaxPictureBytes);
  auto list = Make();
  EXPECT_EQ(0, list->m_nStepCount);
  EXPECT_EQ(1, list->m_pDone->GetCount());
  EXPECT_EQ(CKwCheckListModule::StateFinished, list->m_nState) << "the green screen, left by a tap";
}

}  // namespace
