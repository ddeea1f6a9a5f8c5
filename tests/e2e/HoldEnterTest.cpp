#include "support/E2eChecks.h"

namespace e2e {
namespace {

using namespace testing_support;

// The hold-key timer ticks every second from the start; the hold begins on the tick of 0.
TEST(HoldEnter, HeldUntilTheSecondTickACheckListGivesWayToTheStartMenu) {
  const struct {
    int holdMs;
    bool back;
  } cases[] = {{1500, false}, {2100, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holdMs);
    AppFolder folder;
    WriteFamily(folder);
    AppRun run(folder, Tap(kBox[2]) + "hold RETURN " + std::to_string(c.holdMs) +
                           "\nscreenshot after.png\n" + Tap(kBox[2]) + "screenshot next.png\n");
    ExpectCleanEnd(run);
    EXPECT_TRUE(ShowsReference(run, "after.png", c.back ? "start-menu" : "checklist-step"));
    if (c.back) {
      EXPECT_TRUE(ShowsReference(run, "next.png", "checklist-step")) << "the menu works again";
      EXPECT_EQ(ViewTrace(run), testing_support::Traced({"Button = 2", "Name = 'Märta'",
                                                         "OnMessageHalfQuit", "Button = 2",
                                                         "Name = 'Märta'"}));
    } else {
      EXPECT_EQ(ViewTrace(run), testing_support::Traced({"Button = 2", "Name = 'Märta'"}))
          << "the tap after it landed on the step";
    }
  }
}

// Ticks 2 to 5 each leave the list (the first) or only trace; tick 5 closes the program, so
// that the script's next command never runs (its teardown takes well under the wait before it).
TEST(HoldEnter, HeldUntilTheFifthTickTheProgramClosesAndLeavesNothing) {
  AppFolder folder;
  WriteFamily(folder);
  AppRun run(folder, Tap(kBox[2]) + "hold RETURN 5100\nwait 10000\nscreenshot never.png\n");
  ExpectCleanEnd(run);
  EXPECT_TRUE(run.Screenshot("never.png").empty()) << "the program closed during the hold";
  EXPECT_EQ(ViewTrace(run), testing_support::Traced({"Button = 2", "Name = 'Märta'",
                                                     "OnMessageHalfQuit", "OnMessageHalfQuit",
                                                     "OnMessageHalfQuit", "OnMessageHalfQuit"}));
  EXPECT_EQ(run.Trace("CKwDeWindows::TimingThread exiting").size(),
            testing_support::kTracesOn ? 1u : 0u)
      << "the watcher stopped";
}

}  // namespace
}  // namespace e2e
