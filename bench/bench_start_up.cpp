// Start-up: from the process start (the moment before it is spawned) to its start menu
// presented, on the headless device, on the real clock, against a minimal program on the same
// layer that opens the same device, realises one font and presents one frame: the floor that
// every program of this kind pays. The headless device writes the time of each present
// (VANDREL_PRESENT_TIMES); each run plays an empty input script, so that it ends by itself as
// soon as it is idle, and its last present is the moment its first screen was complete. The
// median of kRuns runs per round; the absolute figures are in the table of cases.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Harness.h"

extern char** environ;

namespace {

constexpr int kRuns = 20;

// The program's copy with the demo's setup beside it: the program reads its setup.txt and
// sounds beside itself.
std::filesystem::path AppFolder() {
  return std::filesystem::path(std::getenv("VANDREL_BENCH_FIXTURES")) / "start-up";
}

void Prepare() {
  const std::filesystem::path folder = AppFolder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path demo = VANDREL_DEMO_FOLDER;
  for (const char* name : {"setup.txt", "ding.wav"}) {
    std::filesystem::copy_file(demo / name, folder / name);
  }
  std::filesystem::copy(demo / "UserData", folder / "UserData",
                        std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(VANDREL_PROGRAM, folder / "Vandrel");
  std::filesystem::copy_file(VANDREL_START_UP_FLOOR, folder / "StartUpFloor");
  std::ofstream(folder / "empty-script.txt");
}

double Monotonic() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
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
  const std::filesystem::path folder = AppFolder();
  const std::filesystem::path times = folder / ("present-times-" + std::to_string(getpid()));
  std::vector<std::string> settings = {
      "VANDREL_DEVICE=headless",
      "VANDREL_INPUT=" + (folder / "empty-script.txt").string(),
      "VANDREL_PRESENT_TIMES=" + times.string(),
  };
  std::vector<char*> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string name(*variable, std::strchr(*variable, '=') - *variable);
    if (name.rfind("VANDREL_", 0) != 0) environment.push_back(*variable);
  }
  for (std::string& setting : settings) environment.push_back(setting.data());
  environment.push_back(nullptr);
  const std::string path = (folder / program).string();
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  // The trace goes nowhere: a kiosk's standard error is not read either.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const double started = Monotonic();
  const int spawned =
      posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) std::abort();
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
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
                      {"anchor", [] { return StartUp("StartUpFloor"); }}},
                     {{"start-up to the start menu", "start-up", "anchor", "wall", "wall", 1.5},
                      {"start-up, CPU time of the whole run", "start-up", "anchor", "cpu", "cpu"}});
}
