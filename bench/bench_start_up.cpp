// Start-up: from the process start (the moment before it is spawned) to its start menu
// presented, on the headless device, on the real clock, against a minimal program on the same
// layer that opens the same device, realises one font and presents one frame: the floor that
// every program of this kind pays. The headless device writes the time of each present
// (VANDREL_PRESENT_TIMES); each run plays an empty input script, so that it ends by itself as
// soon as it is idle, and its last present is the moment its first screen was complete. The
// median of kRuns runs per round; the absolute figures are in the table of cases, and the CPU
// time of the whole run (its end included) beside them.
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

constexpr int kRuns = 20;
constexpr const char* kFolder = "start-up";
constexpr const char* kFloor = "StartUpFloor";
constexpr const char* kScript = "empty-script.txt";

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

bench::Values StartUp(const std::string& program) {
  std::vector<double> wall;
  std::vector<double> cpu;
  for (int i = 0; i < kRuns; ++i) {
    const Run run = StartOnce(program);
    wall.push_back(run.wall);
    cpu.push_back(run.cpu);
  }
  return bench::Values{{"wall", bench::Median(wall)}, {"cpu", bench::Median(cpu)}};
}

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, Prepare,
                     {{"start-up", [] { return StartUp("Vandrel"); }},
                      {"anchor", [] { return StartUp(kFloor); }}},
                     {{"start-up to the start menu", "start-up", "anchor", "wall", "wall", 1.5},
                      {"start-up, CPU time of the whole run", "start-up", "anchor", "cpu", "cpu"}});
}
