#include "support/E2eChecks.h"

namespace e2e {
namespace {

using namespace testing_support;

TEST(Start, TheStartMenuShowsTheUsersAndTheSetupFileIsTracedListByList) {
  AppFolder folder;
  WriteFamily(folder);
  AppRun run(folder, "screenshot menu.png\n");
  ExpectCleanEnd(run);
  EXPECT_TRUE(ShowsReference(run, "menu.png", "start-menu"));

  Lines setup;
  for (const std::string& line : run.Trace())
    if (line.rfind("X:", 0) == 0 || line.rfind("Y:", 0) == 0 || line.rfind("Z:", 0) == 0)
      setup.push_back(line);
  EXPECT_EQ(setup, testing_support::Traced(
                       {"X:'Anna'", "X:'Märta'", "X:'Olle'", "Y:'3'", "Y:'4'", "Z:'hög'"}));
  // One view, built once: one kiosk controller, one start menu.
  EXPECT_EQ(run.Trace("W,H = "), testing_support::Traced({"W,H = 480 640"}));
  EXPECT_EQ(run.Trace("User = ").size(), testing_support::kTracesOn ? 3u : 0u);
  EXPECT_EQ(run.Sounds(), Lines{}) << "nothing plays before a tap";
}

// Taps that open nothing: the title, beside the boxes, a box without a name.
TEST(Start, ATapOnNoUsersBoxOnlyTracesWhatItHit) {
  AppFolder folder;
  WriteFamily(folder);
  AppRun run(folder, Tap(kBox[0]) + Tap(kBesideTheBoxes) + Tap(kBox[4]) + Tap(kBox[6]) +
                         "screenshot menu.png\n");
  ExpectCleanEnd(run);
  EXPECT_EQ(ViewTrace(run), testing_support::Traced(
                                {"Button = 0", "Button = -1", "Button = 4", "Button = 6"}));
  EXPECT_TRUE(ShowsReference(run, "menu.png", "start-menu"));
  // A box without a name hands the empty path to the sound player: the default sound.
  EXPECT_EQ(run.Sounds(), (Lines{"started (default sound)", "cut (default sound)",
                                 "started (default sound)", "finished (default sound)"}));
}

}  // namespace
}  // namespace e2e
