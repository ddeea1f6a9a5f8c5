// Memory: how much the resident memory of the process grows from the start menu, shown, to
// a built check list, its first step presented, and the peak of that growth while the list
// is built, each against the decoded pixels of its pictures (4 bytes a pixel); then what
// stays resident once the list is closed and the start menu shown again, over what the start
// menu had before, against 32 MB. Lists of 5, 20 and 100 photographs of 1600 x 1200 and of 10
// of 4000 x 3000, each with its done picture of the same size, each measured in a fresh
// process. Whatever the layer keeps for speed (freed blocks, the heap's free top) is resident
// and counts.
#include <fstream>
#include <memory>
#include <sstream>

#include "BenchSupport.h"
#include "KwCheckListModule.h"
#include "KwUserChoiceLayer.h"

namespace {

struct List {
  const char* name;
  int steps;
  int width;
  int height;
};
constexpr List kLists[] = {{"5x1600x1200", 5, 1600, 1200},
                           {"20x1600x1200", 20, 1600, 1200},
                           {"100x1600x1200", 100, 1600, 1200},
                           {"10x4000x3000", 10, 4000, 3000}};
constexpr int kDoneSoundMs = 700;
// What may stay resident once the list is closed, over the start menu's.
constexpr double kKeptAfterClose = 32e6;
// The figures barely vary from process to process: a few pairs decide.
constexpr bench::PairCount kMemoryPairs{6, 4, 14};

std::filesystem::path Made(const List& list) {
  return bench::Activity(list.name, list.steps, list.width, list.height, kDoneSoundMs);
}

// A field of /proc/self/status in bytes (the kernel gives kB).
double StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) != 0) continue;
    std::istringstream value(line.substr(field.size() + 1));
    double kilobytes = 0;
    value >> kilobytes;
    return kilobytes * 1024;
  }
  std::abort();
}

// The peak resident memory starts again from what is resident now.
void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// The start menu of the application folder, drawn.
std::unique_ptr<CKwUserChoiceLayer> ShowStartMenu(bench::Stage& stage, CKwSetupFileParser* setup) {
  const std::filesystem::path app = bench::AppFolder();
  auto menu = std::make_unique<CKwUserChoiceLayer>(stage.Display(), setup,
                                                   CString(bench::DevicePath(app).c_str()));
  menu->Draw(NULL);
  stage.GetScreen().TakeMessages();
  return menu;
}

bench::Values Memory(const List& made) {
  bench::Stage stage;
  bench::Screen& screen = stage.GetScreen();
  bool read = false;
  CKwSetupFileParser setup(CString(bench::DevicePath(bench::AppFolder() / "setup.txt").c_str()),
                           &read);
  auto menu = ShowStartMenu(stage, &setup);
  const CString folder(bench::DevicePath(Made(made)).c_str());

  ResetPeak();
  const double before = StatusBytes("VmRSS");
  menu.reset();
  auto list = std::make_unique<CKwCheckListModule>(screen.View(), stage.Display(), folder, false,
                                                   CKwCheckListModule::ModeTap);
  list->Draw(NULL);
  screen.TakeMessages();
  const double after = StatusBytes("VmRSS");
  const double peak = StatusBytes("VmHWM");
  const double decoded = 4.0 * made.width * made.height *
                         (list->m_pSteps->GetCount() + list->m_pDone->GetCount());
  list.reset();
  menu = ShowStartMenu(stage, &setup);
  const double closed = StatusBytes("VmRSS");
  return bench::Values{{"growth", after - before},
                       {"peak", peak - before},
                       {"decoded", decoded},
                       {"closed", closed - before}};
}

// A fresh process a pair: the list's growth and peak against its decoded pixels, what stays
// after it closes against what may.
std::function<bench::Pair(int)> MemoryPairs(const List& made, const std::string& growth,
                                            const std::string& peak, const std::string& closed) {
  const std::string name = made.name;
  return [=](int) {
    bench::Values values;
    if (!bench::RunFresh("memory " + name, &values) || values["decoded"] <= 0) std::exit(1);
    bench::Pair pair;
    pair.ratios = {{growth, values["growth"] / values["decoded"]},
                   {peak, values["peak"] / values["decoded"]},
                   {closed, values["closed"] / kKeptAfterClose}};
    pair.figures = values;
    return pair;
  };
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::Case> cases;
  std::vector<bench::Comparison> comparisons;
  for (const List& made : kLists) {
    const std::string name = made.name;
    cases.push_back({"memory " + name, [made] { return Memory(made); }});
    const std::string growth = "memory growth to a built check list " + name;
    const std::string peak = "peak memory growth while building it " + name;
    const std::string closed = "resident after closing it, over the start menu's, per 32 MB " + name;
    // The peak's goal is for the list of 20; the others' peaks are reported.
    const double peakGoal = made.steps == 20 && made.width == 1600 ? 1.35 : 0;
    comparisons.push_back({"memory " + name,
                           {{growth, 1.15}, {peak, peakGoal}, {closed, 1.0}},
                           [made, growth, peak, closed] {
                             return MemoryPairs(made, growth, peak, closed);
                           },
                           kMemoryPairs});
  }
  return bench::Main(
      argc, argv,
      [] {
        for (const List& made : kLists) Made(made);
        bench::AppFolder();
      },
      cases, comparisons);
}
