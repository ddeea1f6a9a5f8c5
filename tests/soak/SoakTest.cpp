// A kiosk runs for days: the real executable goes a thousand times from the start menu through
// a user's whole check list to the green screen and back, then stays idle for a day, and must
// give back all it took each time.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "support/E2eChecks.h"
#include "support/LiveCounts.h"

namespace soak {
namespace {

using namespace testing_support;

constexpr int kCycles = 1000;
constexpr int kSteps = 2;
constexpr const char* kIdleDayMs = "86400000";

// Anna's two small steps and the done picture; box 1 opens her list.
void WriteFixture(const AppFolder& folder) {
  folder.Setup("#USERCHOICES\r\nAnna\r\n");
  folder.ClickSound();
  const Picture done{0xFFFFFF, "Klart!"};
  folder.Activity("Anna", {{0x40A040, "Ett"}, {0x4060C0, ""}}, &done);
  // Filled long ago, as a kiosk's folder is: the names of a folder changed just now are read
  // again at each lookup until it has settled, and kept from then on, which would show as the
  // heap growing once in the middle of the run.
  const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
  for (const std::filesystem::path& path : {folder.Path(), folder.Path() / "UserData" / "Anna"})
    EXPECT_EQ(0, utimensat(AT_FDCWD, path.c_str(), past, 0)) << path;
}

// One cycle: the user's box, a tap on the first step (its sound again), the done picture of
// every step with its done sound heard to the end, the green screen's tap back to the menu,
// and the counts there.
std::string Cycle(const std::string& countsFile) {
  std::string script = Tap(kBox[1]) + Tap(kOnStep);
  for (int step = 0; step < kSteps; ++step) script += Tap(kOnDone) + "wait 1000\n";
  return script + Tap(kOnStep) + "counts " + countsFile + "\n";
}

TEST(Soak, AThousandCyclesAndAnIdleDayGiveBackEverythingTheyTake) {
  AppFolder folder;
  WriteFixture(folder);
  const TempFolder output;
  const std::string countsFile = (output.Path() / "counts.txt").string();
  std::string script = "counts " + countsFile + "\n";
  for (int cycle = 0; cycle < kCycles; ++cycle) script += Cycle(countsFile);
  script += std::string("wait ") + kIdleDayMs + "\ncounts " + countsFile + "\n";

  // glibc's per-thread caches of freed blocks count as in use and fill slowly over hundreds
  // of cycles (by some 100 KB in a thousand) up to their bound: without them the count of the
  // heap in use is the program's own. The sanitizers' heaps ignore the setting.
  RunOptions options;
  options.environment["GLIBC_TUNABLES"] = "glibc.malloc.tcache_count=0";
  AppRun run(folder, script, options);
  ExpectCleanEnd(run);

  const std::vector<Counts> lines = ReadCounts(countsFile);
  EXPECT_EQ(FirstDifference(lines, kCycles), "");
  // Every cycle went all the way: each step's done sound, and the menu's click each time.
  const Lines sounds = run.Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "finished Klart.wav"), kCycles * kSteps);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "started ding.wav"), kCycles);
}

}  // namespace
}  // namespace soak
