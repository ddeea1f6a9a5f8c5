#pragma once
// How every benchmark program runs: each case in a fresh process of its own, so that every
// case starts from the same heap and the same caches of the layer (nothing that an earlier
// case allocated or freed is left over), in rounds, the cases of a round one after another,
// so that a measured case and its anchor meet the same load of a shared machine. Each
// comparison prints the ratio of its measured case to its anchor, per round from that
// round's figures: the median over the rounds and their range. Lines beginning with "@ratio"
// are for scripts/bench, which gathers them into one table.
//
//   <program>                  every case, VANDREL_BENCH_ROUNDS rounds (5 unless set)
//   <program> --case=<name>    one case in this process (what the rounds start)
//
// The fixtures (pictures, activity folders) are made once by the program before the rounds,
// in VANDREL_BENCH_FIXTURES or a temporary folder.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// What one case measured, by name: "wall" and "cpu" are seconds per operation (process CPU
// time, every thread counted), other names are the case's own.
using Values = std::map<std::string, double>;

struct Case {
  std::string name;
  // Runs in a fresh process: sets up what the operation needs, then measures it.
  std::function<Values()> run;
  // Fresh processes per round; the round takes the median of their figures.
  int repeats = 1;
};

struct Ratio {
  std::string label;
  std::string measured;              // case
  std::string anchor;                // case
  std::string value = "wall";        // of the measured case
  std::string anchorValue = "wall";  // of the anchor
  double goal = 0;                   // at most; 0 for a figure that is only reported
};

// How long the operation of a steady-state case is timed.
struct Steady {
  int warmUp = 3;        // untimed runs first, so that what the operation keeps is in place
  double seconds = 1.0;  // at least this long in all
  int iterations = 10;   // and at least this many repetitions
};

// The steady state of op: warmed up, then timed by Google Benchmark in repetitions (batches
// of runs for a short op) over the time and the runs that steady asks for. "wall" and "cpu"
// per run of op: the median over the repetitions, so that a moment when a shared machine
// takes the core away does not count.
Values TimeSteady(const std::function<void()>& op, const Steady& steady = Steady{});
// The median of values.
double Median(std::vector<double> values);
// One run of op, timed: the first in this process when nothing ran before it.
Values TimeOnce(const std::function<void()>& op);

// The monotonic clock now, in seconds: what wall times are measured on, and the clock the
// headless device writes its present times in.
double MonotonicSeconds();

// The program's main: makes the fixtures with prepare (given the fixture folder), then runs
// the rounds of the cases and prints the ratios. Non-zero when a case failed.
int Main(int argc, char** argv, const std::function<void()>& prepare, std::vector<Case> cases,
         std::vector<Ratio> ratios);

}  // namespace bench
