// Idle: the program showing the first step of a user's check list for kIdleSeconds on the real
// clock, its CPU time (every thread, user and system, from /proc) over that wall time: the
// share of one core that a kiosk left on a step costs. Headless (the step reached by an input
// script on the real clock) and in the SDL window on an X server of its own (Xvfb, the step
// reached by a click through XTest), both measured over the same seconds; in percent of one
// core, the goal 1%. Each pair is a window of kWindowSeconds, both programs measured over it;
// the CPU time is counted in the kernel's ticks (10 ms: 0.2% of a window).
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

// A minute in windows at first, up to two while undecided.
constexpr int kWindowSeconds = 5;
constexpr bench::PairCount kWindows{12, 4, 24};
constexpr const char* kHeadlessLine = "idle on a step, headless, percent of one core";
constexpr const char* kWindowLine = "idle on a step, in the SDL window, percent of one core";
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

// Both programs on their step, each pair a window of their CPU time; they are stopped when
// the comparison ends.
class Idle {
 public:
  Idle() : m_server(kScreenWidth, kScreenHeight) {
    if (!m_server.Running()) Fail(m_server.Failure().c_str());
    m_headless = StartHeadless();
    m_window = StartInWindow(m_server);
    std::this_thread::sleep_for(kSettle);
  }
  ~Idle() {
    Stop(m_headless);
    Stop(m_window);
  }
  Idle(const Idle&) = delete;
  Idle& operator=(const Idle&) = delete;

  bench::Pair Window() {
    const double headlessBefore = CpuSeconds(m_headless);
    const double windowBefore = CpuSeconds(m_window);
    const double started = bench::MonotonicSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(kWindowSeconds));
    const double wall = bench::MonotonicSeconds() - started;
    const double headlessPercent = 100 * (CpuSeconds(m_headless) - headlessBefore) / wall;
    const double windowPercent = 100 * (CpuSeconds(m_window) - windowBefore) / wall;
    // The figures are percentages already: a ratio to 1%.
    bench::Pair pair;
    pair.ratios = {{kHeadlessLine, headlessPercent}, {kWindowLine, windowPercent}};
    pair.figures = {{"headless percent", headlessPercent}, {"window percent", windowPercent}};
    return pair;
  }

 private:
  testing_support::XServer m_server;
  pid_t m_headless = -1;
  pid_t m_window = -1;
};

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, [] {}, {},
                     {{"idle on a step",
                       {{kHeadlessLine, 1.0}, {kWindowLine, 1.0}},
                       [] {
                         if (!testing_support::XServer::Installed()) {
                           Fail("Xvfb is not installed (scripts/deps has it)");
                         }
                         auto idle = std::make_shared<Idle>();
                         return [idle](int) { return idle->Window(); };
                       },
                       kWindows}});
}
