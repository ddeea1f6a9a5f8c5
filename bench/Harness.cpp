/*
 * Runs benchmark programs by re-running their own executable: Main makes the fixtures and starts
 * one process per comparison with --comparison, and a comparison whose sides are cases starts a
 * process per side with --case. A case process prints its results as "value key number" lines,
 * which RunFresh reads back through a pipe. In a comparison process, pairs are measured in growing
 * batches until every ratio line's median interval is decided against its goal or the pair bound
 * is reached.
 */
#include "Harness.h"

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

// A timing of a side lasts at least this long: short operations are timed in batches.
constexpr double kBatchSeconds = 0.02;
// The share of the binomial weight left out on each side of the interval.
constexpr double kTail = 0.025;
constexpr const char* kCaseOption = "--case=";
constexpr const char* kComparisonOption = "--comparison=";

// Counts every thread of the process, so work an operation hands to other threads is included.
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// Starts this program with option; its standard output goes to output when given (a pipe
// read to the end), otherwise it is this one's. False when it did not end well.
bool RunSelf(const std::string& option, std::string* output) {
  int pipeEnds[2] = {-1, -1};
  // A pipe is made only when output is wanted; otherwise the child writes to this process's
  // standard output.
  if (output != nullptr && pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output != nullptr) {
    // In the child the write end becomes standard output and the read end is closed, so the read
    // below ends only when the child's copies are gone.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  }
  // The running executable itself, so the child is this same program given one option.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string argument = option;
  char* argv[] = {const_cast<char*>(self.c_str()), argument.data(), nullptr};
  // Flushed so text this process has buffered comes out before anything the child writes to a
  // shared standard output.
  std::fflush(stdout);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (output != nullptr) {
    // The parent's write end is closed before reading; while it stays open, read would not see end
    // of file.
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0) output->append(buffer, got);
    close(pipeEnds[0]);
  }
  if (spawned != 0) return false;
  int status = 0;
  // Only a normal exit with status 0 counts as success.
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int RunCaseHere(const std::vector<Case>& cases, const std::string& name) {
  for (const Case& c : cases) {
    if (c.name != name) continue;
    // Nine significant digits, so the reading process gets the values back with little loss.
    for (const auto& [key, value] : c.run()) std::printf("value %s %.9g\n", key.c_str(), value);
    return 0;
  }
  std::fprintf(stderr, "no case %s\n", name.c_str());
  return 2;
}

std::string Figure(double value, const std::string& key) {
  char text[64];
  // Keys ending in wall or cpu hold seconds, shown in milliseconds (0.0123 becomes 12.300 ms);
  // other values of a million or more are shown in MB.
  if (key.ends_with("wall") || key.ends_with("cpu")) {
    std::snprintf(text, sizeof(text), "%.3f ms", value * 1e3);
  } else if (std::fabs(value) >= 1e6) {
    std::snprintf(text, sizeof(text), "%.1f MB", value * 1e-6);
  } else {
    std::snprintf(text, sizeof(text), "%.4g", value);
  }
  return text;
}

std::string Load() {
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  char text[64];
  std::snprintf(text, sizeof(text), "load %.2f %.2f %.2f", load[0], load[1], load[2]);
  return text;
}

void DescribeMachine() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  sched_getaffinity(0, sizeof(cpus), &cpus);
  std::string hugePages = "unknown";
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::getline(setting, hugePages);
  std::printf("%d of %ld cores, %s, huge pages: %s; each comparison in a fresh process\n",
              CPU_COUNT(&cpus), sysconf(_SC_NPROCESSORS_ONLN), Load().c_str(), hugePages.c_str());
}

const char* Verdict(const Interval& interval, double goal) {
  // A goal of 0 or below marks a line that is only reported, never judged.
  if (goal <= 0) return "reported";
  if (interval.high < goal) return "met";
  if (interval.low > goal) return "MISSED";
  return "undecided";
}

// Measures the comparison's pairs until every line is decided or the bound is reached, and
// prints its lines.
int RunComparisonHere(const std::vector<Comparison>& comparisons, const std::string& name) {
  const auto found = std::find_if(comparisons.begin(), comparisons.end(),
                                  [&](const Comparison& c) { return c.name == name; });
  if (found == comparisons.end()) {
    std::fprintf(stderr, "no comparison %s\n", name.c_str());
    return 2;
  }
  const Comparison& comparison = *found;
  // make sets up both sides in this process; next is given the pair number so the sides can
  // alternate which goes first.
  const std::function<Pair(int)> next = comparison.make();
  std::map<std::string, std::vector<double>> ratios;
  std::map<std::string, std::vector<double>> figures;
  int pairs = 0;
  int wanted = comparison.count.least;
  // Each round tops the pairs up to wanted and then judges every line; with the default count 15,
  // 10, 75, the totals go 15, 25, 35 and so on, stopping at 75 even while undecided.
  while (true) {
    for (; pairs < wanted; ++pairs) {
      const Pair pair = next(pairs);
      for (const auto& [line, ratio] : pair.ratios) ratios[line].push_back(ratio);
      for (const auto& [key, value] : pair.figures) figures[key].push_back(value);
    }
    bool undecided = false;
    for (const Line& line : comparison.lines) {
      if (std::string(Verdict(MedianInterval(ratios[line.label]), line.goal)) == "undecided") {
        undecided = true;
      }
    }
    if (!undecided || pairs >= comparison.count.most) break;
    wanted = std::min(pairs + comparison.count.step, comparison.count.most);
  }
  std::printf("%s: %d pairs, %s at the end\n", name.c_str(), pairs, Load().c_str());
  for (const auto& [key, values] : figures) {
    const Interval interval = MedianInterval(values);
    std::printf("  %-46s %s [%s .. %s]\n", key.c_str(), Figure(interval.median, key).c_str(),
                Figure(interval.low, key).c_str(), Figure(interval.high, key).c_str());
  }
  int status = 0;
  for (const Line& line : comparison.lines) {
    const std::vector<double>& values = ratios[line.label];
    // A line with no ratios sets status 1, but the remaining lines are still printed.
    if (values.empty()) {
      std::printf("ratio %s: no figures\n", line.label.c_str());
      status = 1;
      continue;
    }
    const Interval interval = MedianInterval(values);
    const char* verdict = Verdict(interval, line.goal);
    char goal[32] = "-";
    if (line.goal > 0) std::snprintf(goal, sizeof(goal), "%.2fx", line.goal);
    std::printf("ratio %s: %.3fx [%.3f .. %.3f] (goal %s) %s\n", line.label.c_str(),
                interval.median, interval.low, interval.high, goal, verdict);
    // A tab-separated copy of the line for the gathering script, ending with the number of pairs.
    std::printf("@ratio\t%s\t%.3f\t%.3f\t%.3f\t%s\t%s\t%zu\n", line.label.c_str(),
                interval.median, interval.low, interval.high, goal, verdict, values.size());
  }
  return status;
}

}  // namespace

double Median(std::vector<double> values) {
  // Empty input gives 0; with an even count the two middle values are averaged, so 1, 2, 4, 8
  // gives 3.
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Interval MedianInterval(std::vector<double> values) {
  Interval interval;
  if (values.empty()) return interval;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  interval.median = Median(values);
  // below: the binomial weight of fewer than k successes in n.
  size_t k = 0;
  // weight starts at 0.5^n, the chance of no successes, and steps to the next binomial term by
  // times (n − k)/(k + 1); k grows while the summed tail stays within kTail. For n = 10: 1/1024
  // and then 11/1024 stay within 2.5%, but 56/1024 does not, so k = 2 and the ranks are 2 and 9.
  double weight = std::pow(0.5, static_cast<double>(n));
  double below = 0;
  while (k < n / 2 && below + weight <= kTail) {
    below += weight;
    weight = weight * static_cast<double>(n - k) / static_cast<double>(k + 1);
    ++k;
  }
  // Ranks k and n + 1 - k, from 1; with k = 0, the extremes.
  const size_t lowRank = std::max<size_t>(k, 1);
  // When k is 0 (n = 5, say, where 1/32 already exceeds 2.5%), rank 1 is used, giving the
  // extremes.
  interval.low = values[lowRank - 1];
  interval.high = values[n - lowRank];
  return interval;
}

TimedSide::TimedSide(std::function<void()> op, int warmUp) : m_op(std::move(op)) {
  // The warm-up runs are untimed; one timed run then sizes the batch so a timing lasts about
  // kBatchSeconds, and a 3 ms run gives a batch of 7.
  for (int i = 0; i < warmUp; ++i) m_op();
  const double started = MonotonicSeconds();
  m_op();
  // Floored at a nanosecond, so a run too fast for the clock cannot divide by zero.
  const double one = std::max(MonotonicSeconds() - started, 1e-9);
  m_batch = std::max(1, static_cast<int>(std::ceil(kBatchSeconds / one)));
}

Values TimedSide::Time() {
  const double wall = MonotonicSeconds();
  const double cpu = ProcessCpuSeconds();
  for (int i = 0; i < m_batch; ++i) m_op();
  // Both clocks are divided by the batch, giving seconds per run.
  return Values{{"wall", (MonotonicSeconds() - wall) / m_batch},
                {"cpu", (ProcessCpuSeconds() - cpu) / m_batch}};
}

std::function<Pair(int)> TimedPairs(std::function<void()> measured, std::function<void()> anchor,
                                    const std::string& wallLine, const std::string& cpuLine,
                                    int warmUp) {
  // Both sides are set up and warmed here, once, and shared by every copy of the returned function
  // along with their batch sizes.
  auto measuredSide = std::make_shared<TimedSide>(std::move(measured), warmUp);
  auto anchorSide = std::make_shared<TimedSide>(std::move(anchor), warmUp);
  return [=](int number) {
    Values m;
    Values a;
    // Alternating which side goes first lets drift in the machine's state fall on both sides
    // alike.
    if (number % 2 == 0) {
      m = measuredSide->Time();
      a = anchorSide->Time();
    } else {
      a = anchorSide->Time();
      m = measuredSide->Time();
    }
    Pair pair;
    pair.ratios[wallLine] = m["wall"] / a["wall"];
    if (!cpuLine.empty()) pair.ratios[cpuLine] = m["cpu"] / a["cpu"];
    pair.figures = {{"measured wall", m["wall"]}, {"measured cpu", m["cpu"]},
                    {"anchor wall", a["wall"]}, {"anchor cpu", a["cpu"]}};
    return pair;
  };
}

// Only words following "value" are read as a key and a number; other output is skipped, and
// success needs a clean exit and at least one value.
bool RunFresh(const std::string& name, Values* values) {
  std::string output;
  const bool ended = RunSelf(kCaseOption + name, &output);
  std::istringstream lines(output);
  std::string word;
  std::string key;
  double value = 0;
  while (lines >> word) {
    if (word == "value" && lines >> key >> value) (*values)[key] = value;
  }
  return ended && !values->empty();
}

std::function<Pair(int)> FreshPairs(const std::string& measuredCase, const std::string& anchorCase,
                                    const std::string& line, const std::string& value) {
  return [=](int number) {
    Values m;
    Values a;
    const bool ran = number % 2 == 0
                         ? RunFresh(measuredCase, &m) && RunFresh(anchorCase, &a)
                         : RunFresh(anchorCase, &a) && RunFresh(measuredCase, &m);
    // A failed case or an anchor value of zero or less ends the whole process with status 1
    // instead of dividing by it.
    if (!ran || a[value] <= 0) {
      std::fprintf(stderr, "a case of %s failed\n", line.c_str());
      std::exit(1);
    }
    Pair pair;
    pair.ratios[line] = m[value] / a[value];
    pair.figures = {{measuredCase + " " + value, m[value]}, {anchorCase + " " + value, a[value]}};
    return pair;
  };
}

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

Values TimeOnce(const std::function<void()>& op) {
  const double wall = MonotonicSeconds();
  const double cpu = ProcessCpuSeconds();
  op();
  return Values{{"wall", MonotonicSeconds() - wall}, {"cpu", ProcessCpuSeconds() - cpu}};
}

int Main(int argc, char** argv, const std::function<void()>& prepare, std::vector<Case> cases,
         std::vector<Comparison> comparisons) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // rfind at position 0 tests for a prefix; either option runs just that and returns before a
    // FixtureFolder is made, so the child uses the folder named in the environment it inherited.
    if (argument.rfind(kCaseOption, 0) == 0) {
      return RunCaseHere(cases, argument.substr(std::string(kCaseOption).size()));
    }
    if (argument.rfind(kComparisonOption, 0) == 0) {
      return RunComparisonHere(comparisons,
                               argument.substr(std::string(kComparisonOption).size()));
    }
  }
  // Lives until every comparison process has ended, so a temporary fixture folder is removed only
  // afterwards.
  const FixtureFolder folder;
  prepare();
  DescribeMachine();
  bool failed = false;
  for (const Comparison& comparison : comparisons) {
    // Comparisons run one after another, each in its own process; a failed one is reported and the
    // rest still run.
    if (!RunSelf(kComparisonOption + comparison.name, nullptr)) {
      std::fprintf(stderr, "comparison %s failed\n", comparison.name.c_str());
      failed = true;
    }
  }
  return failed ? 1 : 0;
}

}  // namespace bench
