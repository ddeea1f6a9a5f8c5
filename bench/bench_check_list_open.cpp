// Opening a check list: from the CKwCheckListModule constructor (the view builds the list
// when a user's box is tapped, once the start menu is gone) to the first step presented on
// the headless device, for a folder of 10 photographs of 4000 x 3000, one of 20 of 1600 x 1200
// and one of 200 (each with its sound and caption, and the done picture of the same size). The
// anchor decodes the same files bare, each into a buffer of its own of the kind a surface
// holds, all kept until the end as the list keeps its pictures, so that fresh memory is part
// of the work on both sides. Each side in turn in one process, and the first open in a fresh
// process against the anchor's, each side a fresh process; CPU time beside wall time.
#include <sched.h>

#include <vector>

#include "BareJpeg.h"
#include "BenchSupport.h"
#include "KwCheckListModule.h"
#include "KwUserChoiceLayer.h"
#include "core/LargeBlocks.h"

namespace {

struct Folder {
  const char* name;
  int steps;
  int width;
  int height;
  bool goal;  // false: the open is only reported, and its first open not measured
};
constexpr Folder kFolders[] = {{"10x4000x3000", 10, 4000, 3000, true},
                               {"20x1600x1200", 20, 1600, 1200, true},
                               {"200x1600x1200", 200, 1600, 1200, false}};
// The goal of an open: the pictures decode ahead on the other cores, so with 4 cores or more
// it takes at most kGoalOnFourCores of the serial decodes, and on fewer at most kGoal.
constexpr int kManyCores = 4;
constexpr double kGoalOnFourCores = 0.6;
constexpr double kGoal = 1.3;
// The first open in a fresh process decodes into fresh memory on every side.
constexpr double kFirstGoal = 1.3;
constexpr size_t kRowAlignment = 32;
constexpr int kDoneSoundMs = 700;

std::filesystem::path Made(const Folder& folder) {
  return bench::Activity(folder.name, folder.steps, folder.width, folder.height, kDoneSoundMs);
}

// The start menu drawn and then deleted, as the view deletes it before it builds the list, so
// that fonts and the like are in place as when the program opens a list.
void ShowStartMenu(bench::Stage& stage) {
  const std::filesystem::path app = bench::AppFolder();
  bool read = false;
  CKwSetupFileParser setup(CString(bench::DevicePath(app / "setup.txt").c_str()), &read);
  CKwUserChoiceLayer menu(stage.Display(), &setup, CString(bench::DevicePath(app).c_str()));
  menu.Draw(NULL);
  stage.GetScreen().TakeMessages();
}

void Open(bench::Stage& stage, const CString& folder) {
  CKwCheckListModule list(stage.GetScreen().View(), stage.Display(), folder, false,
                          CKwCheckListModule::ModeTap);
  if (list.m_nStepCount == 0) std::abort();
  list.Draw(NULL);
  stage.GetScreen().TakeMessages();
}

// Every picture of the folder, the done picture included, as the list loads them.
std::vector<std::filesystem::path> Files(const Folder& folder) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path made = Made(folder);
  for (int i = 1; i <= folder.steps; ++i) files.push_back(bench::StepPicture(made, i));
  files.push_back(bench::DonePicture(made));
  return files;
}

void Anchor(const std::vector<std::filesystem::path>& files) {
  struct Kept {
    uint8_t* pixels;
    size_t bytes;
  };
  std::vector<Kept> kept;
  for (const std::filesystem::path& file : files) {
    bench::FileBytes bytes;
    int width = 0;
    int height = 0;
    if (!bench::ReadBare(file, &bytes) || !bench::JpegSize(bytes, &width, &height)) std::abort();
    const size_t pitch =
        (4 * static_cast<size_t>(width) + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    const Kept picture{platform::AllocateLargeBlock(pitch * height).memory, pitch * height};
    if (picture.pixels == nullptr || !bench::DecodeBare(bytes, picture.pixels, pitch)) std::abort();
    kept.push_back(picture);
  }
  benchmark::DoNotOptimize(kept.data());
  for (const Kept& picture : kept) platform::FreeLargeBlock(picture.pixels, picture.bytes);
}

// Opens are long: fewer pairs than the harness's own bound, and fewer still for the longest.
constexpr bench::PairCount kOpenPairs{15, 10, 45};
constexpr bench::PairCount kLongOpenPairs{6, 4, 10};

double OpenGoal() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  sched_getaffinity(0, sizeof(cpus), &cpus);
  return CPU_COUNT(&cpus) >= kManyCores ? kGoalOnFourCores : kGoal;
}

std::function<void()> OpenOn(bench::Stage& stage, const Folder& folder) {
  ShowStartMenu(stage);
  const CString path(bench::DevicePath(Made(folder)).c_str());
  return [&stage, path] { Open(stage, path); };
}

std::function<void()> AnchorOn(bench::Stage& stage, const Folder& folder) {
  ShowStartMenu(stage);
  const std::vector<std::filesystem::path> files = Files(folder);
  return [files] { Anchor(files); };
}

std::vector<bench::Case> Cases() {
  std::vector<bench::Case> cases;
  for (const Folder& folder : kFolders) {
    if (!folder.goal) continue;
    const std::string name = folder.name;
    cases.push_back(bench::FirstCase(
        "open " + name, [folder](bench::Stage& stage) { return OpenOn(stage, folder); }));
    cases.push_back(bench::FirstCase(
        "anchor " + name, [folder](bench::Stage& stage) { return AnchorOn(stage, folder); }));
  }
  return cases;
}

std::vector<bench::Comparison> Comparisons() {
  std::vector<bench::Comparison> comparisons;
  for (const Folder& folder : kFolders) {
    const std::string name = folder.name;
    const std::string line = "check-list open " + name;
    const std::string cpu = line + ", CPU time";
    comparisons.push_back({line,
                           {{line, folder.goal ? OpenGoal() : 0}, {cpu}},
                           [folder, line, cpu] {
                             auto stage = std::make_shared<bench::Stage>();
                             std::function<void()> open = OpenOn(*stage, folder);
                             std::function<void()> anchor = AnchorOn(*stage, folder);
                             return bench::TimedPairs([stage, open] { open(); }, anchor, line, cpu);
                           },
                           folder.goal ? kOpenPairs : kLongOpenPairs});
  }
  for (const Folder& folder : kFolders) {
    if (!folder.goal) continue;
    const std::string name = folder.name;
    const std::string line = "first check-list open " + name + " in a fresh process";
    comparisons.push_back(
        {line,
         {{line, kFirstGoal}},
         [name, line] { return bench::FreshPairs("first open " + name, "first anchor " + name, line); },
         bench::kFreshPairs});
  }
  return comparisons;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(
      argc, argv,
      [] {
        for (const Folder& folder : kFolders) Made(folder);
        bench::AppFolder();
      },
      Cases(), Comparisons());
}
