// The counts command of an input script, on the real executable: what the program holds
// alive where the script asks, in every build.
#include "support/E2eChecks.h"
#include "support/LiveCounts.h"

namespace soak {
namespace {

using namespace testing_support;

// The program's counts without the heap, in the order the line names them.
Counts Held(long long gdiPairs, long long surfaces) {
  return {{"windows", 2},  // the frame and its view
          {"pens", gdiPairs},
          {"brushes", gdiPairs},
          {"fonts", 4},
          {"memory_dcs", 0},
          {"directdraw_objects", 1},
          {"surfaces", surfaces},
          {"com_objects", 0},
          {"timers", 1},
          {"hooks", 1},  // the kiosk's keyboard hook
          {"hot_keys", 0},
          {"threads", 1}};
}

// Märta's three steps, each done with its done sound heard to the end.
std::string ThroughMartasList() {
  std::string script = Tap(kBox[2]);
  for (int step = 0; step < 3; ++step) script += Tap(kOnDone) + "wait 1000\n";
  return script;
}

TEST(Counts, WhatTheProgramHoldsWhereTheScriptAsks) {
  struct Case {
    const char* where;
    std::string script;  // ends where the counts are taken
    Counts expected;     // without the heap
  };
  // The start menu holds the pens, brushes and surfaces of its boxes; a check list holds its
  // pictures in their place, and gives them back when the menu returns.
  const Case cases[] = {
      {"the start menu", "", Held(8, 9)},
      {"Märta's first step", Tap(kBox[2]), Held(5, 6)},
      {"Märta's green screen", ThroughMartasList(), Held(5, 6)},
      {"back at the menu", ThroughMartasList() + Tap(kOnStep), Held(8, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    AppFolder folder;
    WriteFamily(folder);
    const TempFolder output;
    const std::string countsFile = (output.Path() / "counts.txt").string();
    AppRun run(folder, c.script + "counts " + countsFile + "\n");
    ExpectCleanEnd(run);
    const std::vector<Counts> lines = ReadCounts(countsFile);
    ASSERT_EQ(lines.size(), 1u);
    Counts counts = lines[0];
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back().first, "heap");
    EXPECT_GT(counts.back().second, 0);
    counts.pop_back();
    EXPECT_EQ(counts, c.expected);
  }
}

}  // namespace
}  // namespace soak
