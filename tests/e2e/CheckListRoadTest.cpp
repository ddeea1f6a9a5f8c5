#include "support/E2eChecks.h"

namespace e2e {
namespace {

using namespace testing_support;

// Whether the screenshot's pixel is within a few steps of colour (a decoded JPEG's).
::testing::AssertionResult Near(const std::vector<uint32_t>& pixels, Point point,
                                uint32_t colour) {
  if (pixels.empty()) return ::testing::AssertionFailure() << "no screenshot";
  const uint32_t pixel = pixels[static_cast<size_t>(point.y * kScreenWidth + point.x)];
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                 static_cast<int>((colour >> shift) & 0xFF)) > 6)
      return ::testing::AssertionFailure() << std::hex << pixel << " at " << std::dec << point.x
                                           << "," << point.y;
  return ::testing::AssertionSuccess();
}

// Märta's way through her three steps and back, and once more from the start.
TEST(CheckListRoad, AUserGoesThroughEveryStepToTheGreenScreenAndBackToTheMenu) {
  AppFolder folder;
  WriteFamily(folder);
  // The done sound is heard to its end (700 ms) before the next step's sound starts: the
  // screenshots of the next steps wait for it.
  AppRun run(folder, Tap(kBox[2]) + "screenshot step1.png\n" + Tap(kOnStep) + Tap(kOnDone) +
                         "wait 1000\nscreenshot step2.png\n" + Tap(kOnDone) + "wait 1000\n" +
                         Tap(kOnDone) + "wait 1000\nscreenshot finished.png\n" + Tap(kOnStep) +
                         "screenshot menu.png\n" + Tap(kBox[2]) + "screenshot again.png\n");
  ExpectCleanEnd(run);

  EXPECT_TRUE(ShowsReference(run, "step1.png", "checklist-step"));
  const std::vector<uint32_t> step2 = run.Screenshot("step2.png");
  EXPECT_TRUE(Near(step2, Point{40, 40}, 0x40A040)) << "the second step above";
  EXPECT_TRUE(Near(step2, Point{40, 600}, 0xFFFFFF)) << "the done picture below";
  EXPECT_TRUE(ShowsReference(run, "finished.png", "checklist-finished"));
  EXPECT_TRUE(ShowsReference(run, "menu.png", "start-menu"));
  EXPECT_TRUE(ShowsReference(run, "again.png", "checklist-step")) << "from the first step again";

  EXPECT_EQ(ViewTrace(run), testing_support::Traced({"Button = 2", "Name = 'Märta'",
                                                     "OnMessageHalfQuit", "Button = 2",
                                                     "Name = 'Märta'"}));
  // The click, cut by the first step's sound as the list starts (and starts it once more for
  // the tap at the list's origin that begins it); a tap on the step plays it again; each tap on
  // the done picture cuts the step, plays the done sound to its end and starts the next step;
  // after the last one, the green screen is silent; the same user again starts from step one.
  EXPECT_EQ(run.TimedSounds(), (Lines{"0 started ding.wav",     "0 cut ding.wav",
                                      "0 started B00001.wav",   "0 cut B00001.wav",
                                      "0 started B00001.wav",   "0 cut B00001.wav",
                                      "0 started B00001.wav",   "0 cut B00001.wav",
                                      "0 started Klart.wav",    "700 finished Klart.wav",
                                      "700 started B00002.wav", "1000 cut B00002.wav",
                                      "1000 started Klart.wav", "1700 finished Klart.wav",
                                      "1700 started B00003.wav", "2000 cut B00003.wav",
                                      "2000 started Klart.wav", "2700 finished Klart.wav",
                                      "3000 started ding.wav",  "3000 cut ding.wav",
                                      "3000 started B00001.wav", "3000 cut B00001.wav",
                                      "3000 started B00001.wav"}));
}

}  // namespace
}  // namespace e2e
