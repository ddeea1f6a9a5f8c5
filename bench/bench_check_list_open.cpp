// Opening a check list: from the CKwCheckListModule constructor (the view builds the list
// when a user's box is tapped, once the start menu is gone) to the first step presented on
// the headless device, for a folder of 10 photographs of 4000 x 3000 and one of 20 of
// 1600 x 1200 (each with its sound and caption, and the done picture of the same size). The
// anchor decodes the same files bare, each into a buffer of its own of the kind a surface
// holds, all kept until the end as the list keeps its pictures, so that fresh memory is part
// of the work on both sides. Each side in turn in one process, and the first open in a fresh
// process against the anchor's, each side a fresh process; CPU time beside wall time.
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
};
constexpr Folder kFolders[] = {{"10x4000x3000", 10, 4000, 3000}, {"20x1600x1200", 20, 1600, 1200}};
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

// Opens are long: fewer pairs than the harness's own bound.
constexpr bench::PairCount kOpenPairs{15, 10, 45};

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
                           {{line, 1.3}, {cpu}},
                           [folder, line, cpu] {
                             auto stage = std::make_shared<bench::Stage>();
                             std::function<void()> open = OpenOn(*stage, folder);
                             std::function<void()> anchor = AnchorOn(*stage, folder);
                             return bench::TimedPairs([stage, open] { open(); }, anchor, line, cpu);
                           },
                           kOpenPairs});
  }
  for (const Folder& folder : kFolders) {
    const std::string name = folder.name;
    const std::string line = "first check-list open " + name + " in a fresh process";
    comparisons.push_back(
        {line,
         {{line, 1.3}},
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
