// The soak's check must find what a leaking run leaves: the first line whose counts differ.
#include <gtest/gtest.h>

#include "support/LiveCounts.h"

namespace soak {
namespace {

using namespace testing_support;

// A line is read as its name=value pairs, in order. A name with no value, or with a value that is
// not a number, still gives its pair, with -1. An empty line gives no pairs.
TEST(LiveCounts, ALineIsReadAsItsPairs) {
  EXPECT_EQ(ParseCounts("windows=1 memory_dcs=0 heap=123456"),
            (Counts{{"windows", 1}, {"memory_dcs", 0}, {"heap", 123456}}));
  EXPECT_EQ(ParseCounts("windows= fonts=x surfaces"),
            (Counts{{"windows", -1}, {"fonts", -1}, {"surfaces", -1}}));
  EXPECT_EQ(ParseCounts(""), Counts{});
}

// FirstDifference takes the start-menu line, one line per cycle, then the idle line. It returns an
// empty string when all agree; otherwise it names the first line that differs and what that line
// was compared with.
TEST(LiveCounts, TheFirstDifferenceIsNamedWithItsCycle) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;  // the start menu, two cycles, the idle time
    std::string difference;
  };
  // Each count but the heap must equal the start menu's. The heap is compared with cycle 1
  // instead, since the first cycle may grow it (here 100 to 1000). After that it may move by up to
  // 256 either way: 1256 and 744 pass, 1257 and 700 fail. A -1 from an unreadable value is
  // compared like any other number.
  const Case cases[] = {
      {"all back",
       {"surfaces=2 heap=100", "surfaces=2 heap=180", "surfaces=2 heap=180", "surfaces=2 heap=180"},
       ""},
      {"a surface kept by the second cycle",
       {"surfaces=2 heap=100", "surfaces=2 heap=180", "surfaces=3 heap=180", "surfaces=3 heap=180"},
       "after cycle 2: surfaces=3, at the start menu 2"},
      {"a count lost in the first cycle",
       {"timers=1 heap=100", "timers=0 heap=180", "timers=0 heap=180", "timers=0 heap=180"},
       "after cycle 1: timers=0, at the start menu 1"},
      {"the heap wanders within its slack",
       {"surfaces=2 heap=100", "surfaces=2 heap=1000", "surfaces=2 heap=1256",
        "surfaces=2 heap=744"},
       ""},
      {"the heap grows in the second cycle",
       {"surfaces=2 heap=100", "surfaces=2 heap=1000", "surfaces=2 heap=1257",
        "surfaces=2 heap=1257"},
       "after cycle 2: heap=1257, after cycle 1 1000"},
      {"the heap grows while idle",
       {"surfaces=2 heap=100", "surfaces=2 heap=1000", "surfaces=2 heap=1000",
        "surfaces=2 heap=1300"},
       "after the idle time: heap=1300, after cycle 1 1000"},
      {"the heap shrinks below what the first cycle kept",
       {"surfaces=2 heap=100", "surfaces=2 heap=1000", "surfaces=2 heap=700",
        "surfaces=2 heap=700"},
       "after cycle 2: heap=700, after cycle 1 1000"},
      {"a thread left by the idle time",
       {"threads=0 heap=100", "threads=0 heap=180", "threads=0 heap=180", "threads=1 heap=180"},
       "after the idle time: threads=1, at the start menu 0"},
      {"a count missing",
       {"surfaces=2 heap=100", "surfaces=2 heap=180", "heap=180", "surfaces=2 heap=180"},
       "after cycle 2: other counts than at the start menu"},
      {"a count renamed",
       {"surfaces=2 heap=100", "surfaces=2 heap=180", "fonts=2 heap=180", "surfaces=2 heap=180"},
       "after cycle 2: fonts where the start menu has surfaces"},
      {"a value unreadable",
       {"surfaces=2 heap=100", "surfaces=2 heap=180", "surfaces=2 heap=180", "surfaces= heap=180"},
       "after the idle time: surfaces=-1, at the start menu 2"},
      {"no heap", {"surfaces=2", "surfaces=2", "surfaces=2", "surfaces=2"},
       "no heap at the start menu"},
      {"a cycle without counts",
       {"surfaces=2 heap=100", "surfaces=2 heap=180", "surfaces=2 heap=180"},
       "3 counts lines, not 4"},
  };
  for (const Case& c : cases) {
    std::vector<Counts> lines;
    for (const char* line : c.lines) lines.push_back(ParseCounts(line));
    // The 2 is the number of cycles, so each case needs 4 lines; the case with only 3 lines fails
    // on that count alone.
    EXPECT_EQ(FirstDifference(lines, 2), c.difference) << c.what;
  }
}

}  // namespace
}  // namespace soak
