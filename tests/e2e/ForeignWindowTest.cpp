#include "support/E2eChecks.h"

namespace e2e {
namespace {

using namespace testing_support;

// Another program's window comes to the front and takes the taps that land on it; the
// watcher, every half second, brings the program back in front of every window but one
// titled exactly "Tovimar".
TEST(ForeignWindow, TheProgramTakesTheFrontBackWithinHalfASecondExceptFromTovimar) {
  const struct {
    const char* title;
    bool takenBack;
  } cases[] = {
      {"Anteckningar", true},
      {"Tovimar", false},
      {"tovimar", true},
      {"Tovimar 2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.title + "'");
    AppFolder folder;
    WriteFamily(folder);
    AppRun run(folder, std::string("window ") + c.title + "\n" + Tap(kBox[2]) + "wait 500\n" +
                           Tap(kBox[2]) + "wait 2000\n" + Tap(kBox[2]));
    ExpectCleanEnd(run);
    // Taken back: the first tap was the other window's, the second opened Märta's list, the
    // third landed on her step and played it again.
    EXPECT_EQ(ViewTrace(run), c.takenBack
                                  ? testing_support::Traced({"Button = 2", "Name = 'Märta'"})
                                  : Lines{});
    EXPECT_EQ(run.Sounds().empty(), !c.takenBack);
  }
}

}  // namespace
}  // namespace e2e
