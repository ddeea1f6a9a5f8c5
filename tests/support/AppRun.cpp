/*
 * Starts the copied executable with posix_spawn, in an environment that points its script, trace,
 * sound log and screenshots at files in the run's own temporary folder, and reads those files back
 * as lines or pixels. The constructor spawns the program; a test may then wait for and release
 * screenshots or send SIGTERM, and Wait reaps it. The destructor kills and reaps a run that was
 * never waited for. An inotify watch on the screenshot folder, set before the spawn, feeds
 * WaitForScreenshot, and a pidfd gives Wait a bounded wait for the end.
 */
#include "support/AppRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>

#include "support/ChildEnvironment.h"
#include "support/ReferencePicture.h"

namespace testing_support {
namespace {

// How long a run may take to do what a test waits for; a start under the sanitizers takes a
// small part of it.
constexpr int kPatienceMs = 60000;

// A missing or unreadable file gives no lines, since getline then fails at once.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Milliseconds left until deadline, at least 0.
int Remaining(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<int64_t>(0, left.count()));
}

}  // namespace

// For {240, 200} this gives "tap 240 200\n", and DoubleTap's prefix turns it into "doubletap 240
// 200\n".
std::string Tap(Point point) {
  return "tap " + std::to_string(point.x) + " " + std::to_string(point.y) + "\n";
}

std::string DoubleTap(Point point) { return "double" + Tap(point); }

// The runtime folder is owner-only (0700), as XDG_RUNTIME_DIR is expected to be. Each AppFolder
// has its own, so runs of different folders never share a single-instance lock.
AppFolder::AppFolder() {
  std::filesystem::copy_file(VANDREL_EXECUTABLE, m_folder.Path() / "Vandrel");
  std::filesystem::create_directory(RuntimeFolder());
  std::filesystem::permissions(RuntimeFolder(), std::filesystem::perms::owner_all);
}

std::filesystem::path AppFolder::RuntimeFolder() const { return m_folder.Path() / "runtime"; }

void AppFolder::Write(const std::string& relative, const std::string& bytes) const {
  m_folder.Write(relative, bytes);
}

void AppFolder::Setup(const std::string& bytes) const { Write("setup.txt", bytes); }

void AppFolder::ClickSound() const {
  Write("ding.wav", Wav(kClickSoundMs));
}

void AppFolder::Activity(const std::string& user,
                         const std::vector<Picture>& steps,
                         const Picture* done) const {
  // Large enough that a caption covers only the middle of its picture.
  WriteActivity(m_folder, "UserData/" + user + "/", steps, done, 320, 240);
}

void WriteFamily(const AppFolder& folder) {
  folder.Setup("#USERCHOICES\r\nAnna M\xE4rta Olle\r\n#GRIS\r\n3 4\r\n#HUFF\r\nh\xF6g\r\n");
  folder.ClickSound();
  const Picture done{0xFFFFFF, "Klart!"};
  folder.Activity("Märta",
                  {{0xF0E0C0, ""}, {0x40A040, "Kl\xE4 p\xE5 dig"}, {0x4060C0, "G\xE5 ut"}},
                  &done);
  // This must follow Märta's Activity: it overwrites B00001.jpg and Klart.jpg and adds B00001.txt,
  // while the sounds written before stay.
  WriteReferenceStepAndDone(folder.Files(), "UserData/Märta/");
  folder.Activity("Olle", {{0xC04040, "Ett"}, {0x40C0C0, "Tv\xE5"}}, nullptr);
}

// The script, the screenshot folder and an empty trace exist before the spawn. The watch is added
// before the program starts, so no screenshot can be missed; IN_MOVED_TO also catches files
// renamed into the folder.
AppRun::AppRun(const AppFolder& folder, const std::string& script, const RunOptions& options) {
  m_files.Write("script.txt", script);
  std::filesystem::create_directories(m_files.Path() / "shots");
  m_files.Write("trace.txt", "");
  m_screenshotWatch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  EXPECT_GE(m_screenshotWatch, 0);
  EXPECT_GE(inotify_add_watch(m_screenshotWatch, (m_files.Path() / "shots").c_str(),
                              IN_CLOSE_WRITE | IN_MOVED_TO),
            0);

  // An empty value drops the setting from the inherited environment. Options are applied last, so
  // a test can override any of these defaults or drop it.
  std::map<std::string, std::string> settings = {
      {"VANDREL_DEVICE", "headless"},
      {"VANDREL_SCREEN", std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight)},
      {"VANDREL_DEPTH", ""},
      {"VANDREL_CAPS", ""},
      {"VANDREL_FULLSCREEN", ""},
      {"VANDREL_INPUT", (m_files.Path() / "script.txt").string()},
      {"VANDREL_CLOCK", ""},
      {"VANDREL_SCREENSHOTS", (m_files.Path() / "shots").string()},
      {"VANDREL_TRACE", (m_files.Path() / "trace.txt").string()},
      {"VANDREL_SOUND_LOG", (m_files.Path() / "sounds.txt").string()},
      // The runs of one folder share their single-instance lock, and no one else's.
      {"XDG_RUNTIME_DIR", folder.RuntimeFolder().string()},
  };
  for (const auto& [name, value] : options.environment) settings[name] = value;
  ChildEnvironment environment(settings);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input reads nothing. Standard output is appended to errors.txt, and standard error
  // duplicates it, so Errors returns both in the order they were written.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const std::string errors = (m_files.Path() / "errors.txt").string();
  posix_spawn_file_actions_addopen(&actions, 1, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const std::string program = (folder.Path() / "Vandrel").string();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const int spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv,
                                    environment.Pointers());
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawned, 0) << program;
  // With m_pid at -1, Wait returns -2 and the destructor sends no signal.
  if (spawned != 0) {
    m_pid = -1;
    return;
  }
  // The pidfd becomes readable when the process ends, which lets Wait poll with a timeout; waitpid
  // alone has none.
  m_pidFd = static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
  EXPECT_GE(m_pidFd, 0);
}

// Wait sets m_pid to -1, so a run already waited for is not killed again.
AppRun::~AppRun() {
  if (m_pid > 0) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  if (m_pidFd >= 0) close(m_pidFd);
  if (m_screenshotWatch >= 0) close(m_screenshotWatch);
}

bool AppRun::WaitForScreenshot(const std::string& name) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  // Names already seen are kept, so waiting again for an earlier screenshot returns true at once.
  // Files made by Release land in the folder too and are recorded the same way.
  while (std::find(m_screenshotsWritten.begin(), m_screenshotsWritten.end(), name) ==
         m_screenshotsWritten.end()) {
    pollfd entry{m_screenshotWatch, POLLIN, 0};
    const int ready = poll(&entry, 1, Remaining(deadline));
    // A signal only restarts the poll, with the time still left.
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    alignas(inotify_event) char buffer[4096];
    const ssize_t got = read(m_screenshotWatch, buffer, sizeof buffer);
    // Each event record is sizeof(inotify_event) plus len name bytes, so at advances by both. A
    // failed read gives -1, and the loop is skipped.
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0) m_screenshotsWritten.push_back(event->name);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return true;
}

void AppRun::Release(const std::string& name) const { m_files.Write("shots/" + name, ""); }

void AppRun::Terminate() {
  if (m_pid > 0) kill(m_pid, SIGTERM);
}

int AppRun::Wait() {
  if (m_pid <= 0) return -2;
  pollfd entry{m_pidFd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&entry, 1, kPatienceMs);
  } while (ready < 0 && errno == EINTR);
  // On timeout the failure is recorded and the program is killed, so the waitpid below returns
  // rather than blocking.
  if (ready <= 0) {
    ADD_FAILURE() << "the program does not end";
    kill(m_pid, SIGKILL);
  }
  int status = 0;
  EXPECT_EQ(waitpid(m_pid, &status, 0), m_pid);
  m_pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> AppRun::Trace() const {
  std::vector<std::string> lines;
  for (const std::string& line : ReadLines(m_files.Path() / "trace.txt")) {
    // Only the text after the first "): " is kept: "a.cpp(12): menu shown" becomes "menu shown". A
    // line without "): " stays whole.
    const size_t text = line.find("): ");
    lines.push_back(text == std::string::npos ? line : line.substr(text + 3));
  }
  return lines;
}

std::vector<std::string> AppRun::Trace(const std::string& prefix) const {
  std::vector<std::string> lines = Trace();
  // rfind from position 0 can match only at the start, so the lines that begin with prefix are
  // kept.
  std::erase_if(lines, [&](const std::string& line) { return line.rfind(prefix, 0) != 0; });
  return lines;
}

std::vector<std::string> AppRun::TimedSounds() const {
  std::vector<std::string> lines;
  for (const std::string& line : ReadLines(m_files.Path() / "sounds.txt")) {
    // "<ms> <event> <path>": the path without its folder.
    const size_t name = line.find(' ', line.find(' ') + 1);
    const size_t folder = line.find_last_of("\\/");
    lines.push_back(folder == std::string::npos || folder < name
                        ? line
                        : line.substr(0, name + 1) + line.substr(folder + 1));
  }
  return lines;
}

std::vector<std::string> AppRun::Sounds() const {
  std::vector<std::string> lines = TimedSounds();
  // Everything up to the first space (the milliseconds) is dropped.
  for (std::string& line : lines) line = line.substr(line.find(' ') + 1);
  return lines;
}

std::vector<uint32_t> AppRun::Screenshot(const std::string& name) const {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  // A missing or unreadable file gives an empty vector, which ShowsReference reports as not
  // written. A size other than the screen's fails the test, but the pixels are still returned.
  if (!ReadPng(m_files.Path() / "shots" / name, &width, &height, &pixels))
    return {};
  EXPECT_EQ(width, kScreenWidth);
  EXPECT_EQ(height, kScreenHeight);
  return pixels;
}

std::string AppRun::Errors() const {
  std::ifstream file(m_files.Path() / "errors.txt");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

::testing::AssertionResult ShowsReference(const AppRun& run, const std::string& screenshot,
                                          const std::string& reference) {
  const std::vector<uint32_t> pixels = run.Screenshot(screenshot);
  if (pixels.empty()) return ::testing::AssertionFailure() << screenshot << " was not written";
  return MatchesReference(reference, kScreenWidth, kScreenHeight, pixels);
}

}  // namespace testing_support
