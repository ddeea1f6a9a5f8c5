#include "support/E2eChecks.h"

namespace e2e {
namespace {

using namespace testing_support;

// The first start waits in its script until the second has ended, so that it is still there
// for the second. A window titled "Tovimar" covers it (the watcher leaves that one in front),
// so that only the second start can bring it to the front again: the first's later tap reaches
// its start menu only if that has happened.
TEST(SecondStart, ItBringsTheRunningProgramToTheFrontAndEndsAtOnceWithZero) {
  AppFolder folder;
  WriteFamily(folder);
  // The tap after the window checks that the window did cover it.
  AppRun first(folder,
               "window Tovimar\n" + Tap(kBox[1]) +
                   "screenshot covered.png\nwait for second start ended\n" + Tap(kBox[2]) +
                   "screenshot after.png\n");
  ASSERT_TRUE(first.WaitForScreenshot("covered.png")) << first.Errors();

  AppRun second(folder, "");
  EXPECT_EQ(second.Wait(), 0) << second.Errors();
  EXPECT_EQ(second.Trace(), Lines{}) << "the second start made nothing";

  first.Release("second start ended");
  ExpectCleanEnd(first);
  EXPECT_EQ(first.Trace("Another start of the application"),
            testing_support::Traced(
                {"Another start of the application: its main window comes to the front"}));
  EXPECT_EQ(ViewTrace(first), testing_support::Traced({"Button = 2", "Name = 'Märta'"}))
      << "the tap before the second start was the covering window's, the one after the "
         "program's";
  EXPECT_TRUE(ShowsReference(first, "after.png", "checklist-step"));
}

}  // namespace
}  // namespace e2e
