#include "support/E2eChecks.h"

namespace e2e {
namespace {

using namespace testing_support;

// A script that waits for a file that never comes holds the program's time; SIGTERM still ends
// the program the way a close does, the wait included.
TEST(Sigterm, EndsARunWhoseScriptWaitsForAFileCleanlyWithZero) {
  AppFolder folder;
  WriteFamily(folder);
  AppRun run(folder, Tap(kBox[2]) + "screenshot list.png\nwait for never\n" + Tap(kOnDone));
  ASSERT_TRUE(run.WaitForScreenshot("list.png")) << run.Errors();
  run.Terminate();
  ExpectCleanEnd(run);
  EXPECT_EQ(ViewTrace(run), testing_support::Traced({"Button = 2", "Name = 'Märta'"}));
  // The list's first step as it opens, and no done sound: the tap after the wait never came.
  EXPECT_EQ(run.Sounds(), (Lines{"started ding.wav", "cut ding.wav", "started B00001.wav",
                                 "cut B00001.wav", "started B00001.wav"}));
}

}  // namespace
}  // namespace e2e
