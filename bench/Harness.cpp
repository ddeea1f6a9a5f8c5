#include "Harness.h"

#include <benchmark/benchmark.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Fixtures.h"

extern char** environ;

namespace bench {
namespace {

constexpr int kDefaultRounds = 5;
// A repetition of a steady-state case lasts at least this long: short operations are timed
// in batches.
constexpr double kRepetitionSeconds = 0.02;
constexpr const char* kCaseOption = "--case=";

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// Keeps the repetitions that Google Benchmark reports.
class Keep : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      m_wall.push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
      m_cpu.push_back(run.cpu_accumulated_time / static_cast<double>(run.iterations));
    }
  }
  std::vector<double> m_wall;
  std::vector<double> m_cpu;
};

}  // namespace

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

namespace {

// Runs one case in a fresh process of this program; false when it failed.
bool RunFresh(const std::string& name, Values* values) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string option = kCaseOption + name;
  char* argv[] = {const_cast<char*>(self.c_str()), option.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0) output.append(buffer, got);
  close(pipeEnds[0]);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(child, &status, 0);
  std::istringstream lines(output);
  std::string word;
  std::string key;
  double value = 0;
  while (lines >> word) {
    if (word == "value" && lines >> key >> value) (*values)[key] = value;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !values->empty();
}

int RunCaseHere(const std::vector<Case>& cases, const std::string& name) {
  for (const Case& c : cases) {
    if (c.name != name) continue;
    for (const auto& [key, value] : c.run()) std::printf("value %s %.9g\n", key.c_str(), value);
    return 0;
  }
  std::fprintf(stderr, "no case %s\n", name.c_str());
  return 2;
}

std::string Figure(double value, const std::string& key) {
  char text[64];
  if (key == "wall" || key == "cpu") {
    std::snprintf(text, sizeof(text), "%.3f ms", value * 1e3);
  } else if (std::fabs(value) >= 1e6) {
    std::snprintf(text, sizeof(text), "%.1f MB", value * 1e-6);
  } else {
    std::snprintf(text, sizeof(text), "%.4g", value);
  }
  return text;
}

void DescribeMachine(int rounds) {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  sched_getaffinity(0, sizeof(cpus), &cpus);
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::string hugePages = "unknown";
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::getline(setting, hugePages);
  std::printf(
      "%d of %ld cores, load %.2f %.2f %.2f, huge pages: %s; %d rounds, each case in a "
      "fresh process\n",
      CPU_COUNT(&cpus), sysconf(_SC_NPROCESSORS_ONLN), load[0], load[1], load[2], hugePages.c_str(),
      rounds);
}

}  // namespace

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

Values TimeSteady(const std::function<void()>& op, const Steady& steady) {
  for (int i = 0; i < steady.warmUp; ++i) op();
  // How long one run takes, from one more warm-up run.
  const double started = MonotonicSeconds();
  op();
  const double one = std::max(MonotonicSeconds() - started, 1e-9);
  const int batch = std::max(1, static_cast<int>(std::ceil(kRepetitionSeconds / one)));
  const int repetitions =
      std::max(steady.iterations, static_cast<int>(std::ceil(steady.seconds / (batch * one))));
  int argc = 1;
  char name[] = "bench";
  char* argv[] = {name, nullptr};
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("case",
                               [&op](benchmark::State& state) {
                                 for (auto _ : state) op();
                               })
      ->Iterations(batch)
      ->Repetitions(repetitions)
      ->UseRealTime()
      ->MeasureProcessCPUTime();
  Keep kept;
  benchmark::RunSpecifiedBenchmarks(&kept);
  benchmark::Shutdown();
  if (kept.m_wall.empty()) return Values{};
  return Values{{"wall", Median(kept.m_wall)},
                {"cpu", Median(kept.m_cpu)},
                {"iterations", static_cast<double>(batch) * repetitions}};
}

Values TimeOnce(const std::function<void()>& op) {
  const double wall = MonotonicSeconds();
  const double cpu = ProcessCpuSeconds();
  op();
  return Values{{"wall", MonotonicSeconds() - wall}, {"cpu", ProcessCpuSeconds() - cpu}};
}

int Main(int argc, char** argv, const std::function<void()>& prepare, std::vector<Case> cases,
         std::vector<Ratio> ratios) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind(kCaseOption, 0) == 0) {
      return RunCaseHere(cases, argument.substr(std::string(kCaseOption).size()));
    }
  }
  const char* roundsSetting = std::getenv("VANDREL_BENCH_ROUNDS");
  const int rounds =
      roundsSetting != nullptr ? std::max(1, std::atoi(roundsSetting)) : kDefaultRounds;
  const FixtureFolder folder;
  prepare();
  DescribeMachine(rounds);
  std::fflush(stdout);

  // figures[case][value]: one entry per round.
  std::map<std::string, std::map<std::string, std::vector<double>>> figures;
  bool failed = false;
  for (int round = 0; round < rounds; ++round) {
    for (const Case& c : cases) {
      std::map<std::string, std::vector<double>> repeated;
      for (int r = 0; r < c.repeats; ++r) {
        Values values;
        if (!RunFresh(c.name, &values)) {
          std::fprintf(stderr, "case %s failed\n", c.name.c_str());
          failed = true;
          continue;
        }
        for (const auto& [key, value] : values) repeated[key].push_back(value);
      }
      for (const auto& [key, samples] : repeated) figures[c.name][key].push_back(Median(samples));
    }
  }

  std::printf("%-34s %-12s %s\n", "case", "value", "median over the rounds [range]");
  for (const Case& c : cases) {
    for (const auto& [key, samples] : figures[c.name]) {
      if (key == "iterations") continue;
      const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
      std::printf("%-34s %-12s %s [%s .. %s]\n", c.name.c_str(), key.c_str(),
                  Figure(Median(samples), key).c_str(), Figure(*low, key).c_str(),
                  Figure(*high, key).c_str());
    }
  }
  for (const Ratio& ratio : ratios) {
    const std::vector<double>& measured = figures[ratio.measured][ratio.value];
    const std::vector<double>& anchor = figures[ratio.anchor][ratio.anchorValue];
    std::vector<double> perRound;
    for (size_t i = 0; i < std::min(measured.size(), anchor.size()); ++i) {
      if (anchor[i] > 0) perRound.push_back(measured[i] / anchor[i]);
    }
    if (perRound.empty()) {
      std::printf("ratio %s: no figures\n", ratio.label.c_str());
      failed = true;
      continue;
    }
    const double median = Median(perRound);
    const auto [low, high] = std::minmax_element(perRound.begin(), perRound.end());
    const char* verdict = ratio.goal <= 0 ? "reported" : median <= ratio.goal ? "met" : "MISSED";
    char goal[32] = "-";
    if (ratio.goal > 0) std::snprintf(goal, sizeof(goal), "%.2fx", ratio.goal);
    std::printf("ratio %s: %.3fx [%.3f .. %.3f] (goal %s) %s\n", ratio.label.c_str(), median, *low,
                *high, goal, verdict);
    std::printf("@ratio\t%s\t%.3f\t%.3f\t%.3f\t%s\t%s\n", ratio.label.c_str(), median, *low, *high,
                goal, verdict);
  }
  return failed ? 1 : 0;
}

}  // namespace bench
