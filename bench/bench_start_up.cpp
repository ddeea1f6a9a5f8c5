// Start-up: from the process start (the moment before it is spawned) to its start menu
// presented, on the headless device, on the real clock, against a minimal program on the same
// layer that opens the same device, realises one font and presents one frame: the floor that
// every program of this kind pays. The headless device writes the time of each present
// (VANDREL_PRESENT_TIMES); each run plays an empty input script, so that it ends by itself as
// soon as it is idle, and its last present is the moment its first screen was complete. The
// program and the floor start in turn, a pair at a time; the CPU time of the whole run (its
// end included) beside the wall time.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "Harness.h"
#include "ProgramRun.h"

namespace {

constexpr const char* kFolder = "start-up";
constexpr const char* kFloor = "StartUpFloor";
constexpr const char* kScript = "empty-script.txt";
constexpr const char* kLine = "start-up to the start menu";
constexpr const char* kCpuLine = "start-up, CPU time of the whole run";

std::filesystem::path Folder() { return bench::FixturePath() / kFolder; }

void Prepare() {
  const std::filesystem::path folder = bench::ProgramFolder(kFolder);
  std::filesystem::copy_file(VANDREL_START_UP_FLOOR, folder / kFloor);
  std::ofstream(folder / kScript);
}

// The last line of the present times; 0 when there is none.
double LastPresent(const std::filesystem::path& file) {
  std::ifstream lines(file);
  double time = 0;
  double last = 0;
  while (lines >> time) last = time;
  return last;
}

struct Run {
  double wall;  // to the last present
  double cpu;   // the whole run's, to its end
};

// One start of program in the application folder; aborts when it fails.
Run StartOnce(const std::string& program) {
  const std::filesystem::path folder = Folder();
  const std::filesystem::path times = folder / ("present-times-" + std::to_string(getpid()));
  const double started = bench::MonotonicSeconds();
  const pid_t child = bench::StartProgram(folder / program,
                                          {{"VANDREL_DEVICE", "headless"},
                                           {"VANDREL_INPUT", (folder / kScript).string()},
                                           {"VANDREL_PRESENT_TIMES", times.string()}});
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s did not end well\n", program.c_str());
    std::abort();
  }
  const double presented = LastPresent(times);
  std::filesystem::remove(times);
  if (presented <= started) std::abort();
  const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec * 1e-6; };
  return Run{presented - started, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// A start of the program and one of the floor, in turn.
bench::Pair StartPair(int number) {
  const bool programFirst = number % 2 == 0;
  const Run first = StartOnce(programFirst ? "Vandrel" : kFloor);
  const Run second = StartOnce(programFirst ? kFloor : "Vandrel");
  const Run& program = programFirst ? first : second;
  const Run& floor = programFirst ? second : first;
  bench::Pair pair;
  pair.ratios = {{kLine, program.wall / floor.wall}, {kCpuLine, program.cpu / floor.cpu}};
  pair.figures = {{"start-up wall", program.wall}, {"start-up cpu", program.cpu},
                  {"floor wall", floor.wall}, {"floor cpu", floor.cpu}};
  return pair;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, Prepare, {},
                     {{"start-up", {{kLine, 1.5}, {kCpuLine}}, [] { return StartPair; }}});
}
