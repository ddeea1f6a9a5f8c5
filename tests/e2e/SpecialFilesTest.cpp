#include "support/E2eChecks.h"
#include "support/SpecialFiles.h"

namespace e2e {
namespace {

using namespace testing_support;

// Märta's third step picture, her first step's sound and caption, her done sound, the click
// sound and Olle's done picture made into kind: none of them is a file to read.
void Spoil(const AppFolder& folder, SpecialFile kind) {
  const std::filesystem::path marta = folder.Path() / "UserData" / "Märta";
  for (const std::filesystem::path& path :
       {marta / "B00003.jpg", marta / "B00001.wav", marta / "B00001.txt", marta / "Klart.wav",
        folder.Path() / "ding.wav", folder.Path() / "UserData" / "Olle" / "Klart.jpg"}) {
    testing_support::MakeSpecialFile(kind, path);
  }
}

// A done picture in their place is none, a step picture ends the series as a missing one
// does, a sound is the default one, a caption is none; the person goes through the list as
// ever, and holding Enter leaves.
TEST(SpecialFiles, WhatIsNoFileIsSkippedOrPlaysTheDefaultSound) {
  for (const SpecialFile kind : testing_support::EverySpecialFile()) {
    SCOPED_TRACE(testing_support::NameOf(kind));
    AppFolder folder;
    WriteFamily(folder);
    Spoil(folder, kind);
    // Märta: two steps left (B00001 and B00002); Olle: no done picture to move on with.
    AppRun run(folder, Tap(kBox[2]) + Tap(kOnDone) + "wait 1000\nscreenshot step2.png\n" +
                           Tap(kOnDone) + "wait 1000\nscreenshot finished.png\n" + Tap(kOnStep) +
                           Tap(kBox[3]) +
                           Tap(kOnDone) + "hold RETURN 2100\nhold RETURN 5100\n");
    ExpectCleanEnd(run);
    EXPECT_EQ(ViewTrace(run),
              testing_support::Traced({"Button = 2", "Name = 'Märta'", "OnMessageHalfQuit",
                                       "Button = 3", "Name = 'Olle'", "OnMessageHalfQuit",
                                       "OnMessageHalfQuit", "OnMessageHalfQuit",
                                       "OnMessageHalfQuit", "OnMessageHalfQuit"}));
    const std::vector<uint32_t> step2 = run.Screenshot("step2.png");
    ASSERT_FALSE(step2.empty());
    const uint32_t pixel = step2[40 * kScreenWidth + 40];
    for (const int shift : {0, 8, 16})
      EXPECT_NEAR((pixel >> shift) & 0xFF, (0x40A040u >> shift) & 0xFF, 16) << "the second step";
    EXPECT_TRUE(ShowsReference(run, "finished.png", "checklist-finished"));
    // The click, the first step's sound (twice as the list starts) and the done sound are the
    // default one; Olle's list starts as ever.
    EXPECT_EQ(run.Sounds(),
              (Lines{"started (default sound)", "cut (default sound)", "started (default sound)",
                     "cut (default sound)", "started (default sound)", "cut (default sound)",
                     "started (default sound)", "finished (default sound)", "started B00002.wav",
                     "cut B00002.wav", "started (default sound)", "finished (default sound)",
                     "started (default sound)", "cut (default sound)", "started B00001.wav",
                     "cut B00001.wav", "started B00001.wav", "finished B00001.wav"}));
  }
}

TEST(SpecialFiles, ASetupThatIsNoFileNamesNoOne) {
  for (const SpecialFile kind : testing_support::EverySpecialFile()) {
    SCOPED_TRACE(testing_support::NameOf(kind));
    AppFolder folder;
    WriteFamily(folder);
    testing_support::MakeSpecialFile(kind, folder.Path() / "setup.txt");
    AppRun run(folder, Tap(kBox[2]) + "hold RETURN 5100\n");
    ExpectCleanEnd(run);
    EXPECT_EQ(ViewTrace(run), testing_support::Traced({"Button = 2", "OnMessageHalfQuit",
                                                       "OnMessageHalfQuit", "OnMessageHalfQuit",
                                                       "OnMessageHalfQuit"}));
  }
}

// Pipes in every place hold nothing up, and SIGTERM ends the program while it runs.
TEST(SpecialFiles, PipesInEveryPlaceHoldNothingUpAndSigtermEndsTheProgram) {
  AppFolder folder;
  WriteFamily(folder);
  Spoil(folder, SpecialFile::Fifo);
  testing_support::MakeSpecialFile(SpecialFile::Fifo,
                                   folder.Path() / "UserData" / "Märta" / "Klart.jpg");
  AppRun run(folder, Tap(kBox[2]) + Tap(kOnStep) + "screenshot list.png\nwait for never\n");
  ASSERT_TRUE(run.WaitForScreenshot("list.png")) << run.Errors();
  run.Terminate();
  ExpectCleanEnd(run);
  EXPECT_EQ(ViewTrace(run), testing_support::Traced({"Button = 2", "Name = 'Märta'"}));
}

}  // namespace
}  // namespace e2e
