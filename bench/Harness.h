#pragma once
// How every benchmark program runs. Each comparison of a measured operation with its anchor
// is measured as interleaved pairs: the two sides take turns (which goes first alternates),
// so that whatever a shared machine does meets both sides alike, and each pair gives the
// ratio of its measured side to its anchor. A line reports the median of those ratios with
// its 95% interval (distribution-free: order statistics of the ratios), and its verdict:
// "met" only when the whole interval lies under the goal, "MISSED" only when it lies over
// it, "undecided" otherwise. While any line of a comparison is undecided, it measures more
// pairs, up to its bound.
//
// A comparison runs in a fresh process of its own, where both sides are set up, so that it
// starts from the same heap and the same caches of the layer whatever ran before. A first
// run in a fresh process (the first picture load, the first check-list open) is a case: each
// side of each pair is a fresh process of its own, started in turn.
//
//   <program>                    every comparison
//   <program> --comparison=<n>   one comparison in this process
//   <program> --case=<name>      one case in this process (what a pair of cases starts)
//
// Lines beginning with "@ratio" are for scripts/bench, which gathers them into one table.
// The fixtures (pictures, activity folders) are made once by the program before the
// comparisons, in VANDREL_BENCH_FIXTURES or a temporary folder.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// What one case or one side measured, by name: "wall" and "cpu" are seconds per operation
// (process CPU time, every thread counted), other names are the case's own.
using Values = std::map<std::string, double>;

// A run in a fresh process: sets up what it needs, then measures.
struct Case {
  std::string name;
  std::function<Values()> run;
};

// What one pair measured: the ratio of each line (by label), and figures to report beside
// them (their medians are printed).
struct Pair {
  std::map<std::string, double> ratios;
  Values figures;
};

// One line of the table: its label and goal (the ratio at most; 0 for a line only reported).
struct Line {
  std::string label;
  double goal = 0;
};

// How many pairs: least first, then step more at a time while a line is undecided, up to
// most.
struct PairCount {
  int least = 15;
  int step = 10;
  int most = 75;
};

struct Comparison {
  std::string name;
  std::vector<Line> lines;
  // Runs in the comparison's fresh process: sets up both sides and returns what measures
  // the next pair (given its number from 0).
  std::function<std::function<Pair(int)>()> make;
  PairCount count = PairCount{};
};

// The median of values and its 95% interval: the order statistics of ranks k and n + 1 - k,
// k the largest rank at which at most 2.5% of the binomial(n, 1/2) weight lies below; below
// 6 values, the smallest and the largest.
struct Interval {
  double median = 0;
  double low = 0;
  double high = 0;
};
Interval MedianInterval(std::vector<double> values);
// The median of values.
double Median(std::vector<double> values);

// Times a side: after warmUp untimed runs (so that what it keeps is in place), each timing
// is a batch of runs that lasts at least a few hundredths of a second; "wall" and "cpu" per
// run.
class TimedSide {
 public:
  TimedSide(std::function<void()> op, int warmUp);
  Values Time();

 private:
  std::function<void()> m_op;
  int m_batch = 1;
};

// The next pair of a comparison of two operations in this process: measured and anchor timed
// in turn (the measured one first in even pairs); the wall-time ratio for line wallLine and,
// unless cpuLine is empty, the CPU-time ratio for cpuLine; the figures "<measured> wall" and
// so on.
std::function<Pair(int)> TimedPairs(std::function<void()> measured, std::function<void()> anchor,
                                    const std::string& wallLine, const std::string& cpuLine,
                                    int warmUp = 2);

// The next pair of a comparison of two cases, each side a fresh process, started in turn;
// the ratio of the measured case's value to the anchor case's, for line.
std::function<Pair(int)> FreshPairs(const std::string& measuredCase, const std::string& anchorCase,
                                    const std::string& line, const std::string& value = "wall");

// Runs the case in a fresh process of this program; false when it failed.
bool RunFresh(const std::string& name, Values* values);

// One run of op, timed: the first in this process when nothing ran before it.
Values TimeOnce(const std::function<void()>& op);

// The monotonic clock now, in seconds: what wall times are measured on, and the clock the
// headless device writes its present times in.
double MonotonicSeconds();

// The program's main: makes the fixtures with prepare (given the fixture folder), then runs
// each comparison in a fresh process and prints its lines. Non-zero when one failed.
int Main(int argc, char** argv, const std::function<void()>& prepare, std::vector<Case> cases,
         std::vector<Comparison> comparisons);

}  // namespace bench
