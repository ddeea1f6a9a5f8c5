// Idle: the program showing the first step of a user's check list for kIdleSeconds on the real
// clock, its CPU time (every thread, user and system, from /proc) over that wall time: the
// share of one core that a kiosk left on a step costs. Headless (the step reached by an input
// script on the real clock) and in the SDL window on an X server of its own (Xvfb, the step
// reached by a click through XTest), both measured over the same seconds; in percent of one
// core, the goal 1%. The CPU time is counted in the kernel's ticks (10 ms: 0.017% of the
// minute). One round unless VANDREL_BENCH_ROUNDS says otherwise, as a round takes a minute.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "Harness.h"
#include "ProgramRun.h"
#include "support/x11/XServer.h"

namespace {

constexpr int kIdleSeconds = 60;
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 640;
// Anna's box, the first of the start menu's upper row.
constexpr int kFirstBoxX = 80;
constexpr int kFirstBoxY = 370;
// The start menu's background, which a step covers.
constexpr uint32_t kMenuBackground = 0x9696FF;
// How long the program has to settle on its step (its sound played) before the idle is timed.
constexpr auto kSettle = std::chrono::seconds(4);
// How long the program may take to do what is asked of it; only a broken one takes longer.
constexpr auto kPatience = std::chrono::seconds(30);
constexpr auto kLook = std::chrono::milliseconds(50);
constexpr const char* kShot = "step.png";

// The CPU time of the process in seconds: user and system, every thread.
double CpuSeconds(pid_t process) {
  std::ifstream file("/proc/" + std::to_string(process) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The fields after the command name, which ends with the last ')'.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double user = 0;
  double system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stod(field);
    if (i == 15) system = std::stod(field);
  }
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Looks at done() until it holds (true) or patience runs out (false).
template <class Done>
bool Eventually(Done done) {
  const auto limit = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= limit) return false;
    std::this_thread::sleep_for(kLook);
  }
  return true;
}

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "idle: %s\n", why);
  std::abort();
}

// The headless program on its first step; its screenshot of the step shows it got there.
pid_t StartHeadless() {
  const std::filesystem::path folder = bench::ProgramFolder("idle-headless");
  std::ofstream(folder / "script.txt") << "wait 1000\ntap " << kFirstBoxX << " " << kFirstBoxY
                                        << "\nwait 500\nscreenshot " << kShot
                                        << "\nwait 86400000\n";
  const pid_t program = bench::StartProgram(folder / "Vandrel",
                                            {{"VANDREL_DEVICE", "headless"},
                                             {"VANDREL_CLOCK", "real"},
                                             {"VANDREL_INPUT", (folder / "script.txt").string()},
                                             {"VANDREL_SCREENSHOTS", folder.string()}});
  if (program < 0) Fail("the headless program did not start");
  if (!Eventually([&] { return std::filesystem::exists(folder / kShot); })) {
    Fail("the headless program showed no step");
  }
  return program;
}

// The program in its window on server, on its first step.
pid_t StartInWindow(testing_support::XServer& server) {
  const std::filesystem::path folder = bench::ProgramFolder("idle-window");
  const pid_t program = bench::StartProgram(folder / "Vandrel", {{"VANDREL_DEVICE", "sdl"}});
  if (program < 0) Fail("the program in its window did not start");
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  const auto pixel = [&](int x, int y) { return server.ScreenPixels(left + x, top + y, 1, 1)[0]; };
  if (!Eventually([&] { return server.MappedWindows().size() == 1; }) ||
      !server.WindowArea(server.MappedWindows()[0], &left, &top, &width, &height) ||
      width != kScreenWidth || height != kScreenHeight ||
      !Eventually([&] { return pixel(kScreenWidth / 2, 5) == kMenuBackground; })) {
    Fail("the program showed no start menu in its window");
  }
  server.Click(left + kFirstBoxX, top + kFirstBoxY);
  if (!Eventually([&] { return pixel(kScreenWidth / 2, 5) != kMenuBackground; })) {
    Fail("the program in its window showed no step");
  }
  return program;
}

void Stop(pid_t program) {
  kill(program, SIGTERM);
  int status = 0;
  waitpid(program, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("a program did not end cleanly");
}

bench::Values Idle() {
  if (!testing_support::XServer::Installed()) Fail("Xvfb is not installed (scripts/deps has it)");
  testing_support::XServer server(kScreenWidth, kScreenHeight);
  if (!server.Running()) Fail(server.Failure().c_str());
  const pid_t headless = StartHeadless();
  const pid_t window = StartInWindow(server);
  std::this_thread::sleep_for(kSettle);
  const double headlessBefore = CpuSeconds(headless);
  const double windowBefore = CpuSeconds(window);
  const double started = bench::MonotonicSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
  const double wall = bench::MonotonicSeconds() - started;
  const double headlessPercent = 100 * (CpuSeconds(headless) - headlessBefore) / wall;
  const double windowPercent = 100 * (CpuSeconds(window) - windowBefore) / wall;
  Stop(headless);
  Stop(window);
  // "percent" is what the ratios divide by: the figures are percentages already.
  return bench::Values{{"headless", headlessPercent}, {"window", windowPercent}, {"percent", 1.0}};
}

}  // namespace

int main(int argc, char** argv) {
  setenv("VANDREL_BENCH_ROUNDS", "1", 0);
  return bench::Main(
      argc, argv, [] {}, {{"idle on a step", Idle}},
      {{"idle on a step, headless, percent of one core", "idle on a step", "idle on a step",
        "headless", "percent", 1.0},
       {"idle on a step, in the SDL window, percent of one core", "idle on a step",
        "idle on a step", "window", "percent", 1.0}});
}
