// Memory: how much the resident memory of the process grows from the start menu, shown, to
// a built check list of 20 photographs of 1600 x 1200 and its done picture of the same size,
// its first step presented, and the peak of that growth while the list is built; each
// against the decoded pixels of its pictures (4 bytes a pixel). Whatever the layer keeps for
// speed (freed blocks, the heap's free top) is resident and counts.
#include <fstream>
#include <memory>
#include <sstream>

#include "BenchSupport.h"
#include "KwCheckListModule.h"
#include "KwUserChoiceLayer.h"

namespace {

constexpr int kSteps = 20;
constexpr int kWidth = 1600;
constexpr int kHeight = 1200;
constexpr int kDoneSoundMs = 700;

std::filesystem::path Made() {
  return bench::Activity("20x1600x1200", kSteps, kWidth, kHeight, kDoneSoundMs);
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

bench::Values Memory() {
  bench::Stage stage;
  bench::Screen& screen = stage.GetScreen();
  const std::filesystem::path app = bench::AppFolder();
  bool read = false;
  CKwSetupFileParser setup(CString(bench::DevicePath(app / "setup.txt").c_str()), &read);
  auto menu = std::make_unique<CKwUserChoiceLayer>(stage.Display(), &setup,
                                                   CString(bench::DevicePath(app).c_str()));
  menu->Draw(NULL);
  screen.TakeMessages();
  const CString folder(bench::DevicePath(Made()).c_str());

  ResetPeak();
  const double before = StatusBytes("VmRSS");
  menu.reset();
  CKwCheckListModule list(screen.View(), stage.Display(), folder, false,
                          CKwCheckListModule::ModeTap);
  list.Draw(NULL);
  screen.TakeMessages();
  const double after = StatusBytes("VmRSS");
  const double peak = StatusBytes("VmHWM");
  const double decoded =
      4.0 * kWidth * kHeight * (list.m_pSteps->GetCount() + list.m_pDone->GetCount());
  return bench::Values{{"growth", after - before}, {"peak", peak - before}, {"decoded", decoded}};
}

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(
      argc, argv, [] { Made(); }, {{"memory", Memory, 1}},
      {{"memory growth to a built check list", "memory", "memory", "growth", "decoded", 1.15},
       {"peak memory growth while building it", "memory", "memory", "peak", "decoded", 1.35}});
}
