// The signals that end the program, sent when they are hardest to take: before the program's
// own code has run, and while it waits out a long done sound.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "support/ChildEnvironment.h"
#include "support/E2eChecks.h"
#include "support/WavWriter.h"

namespace e2e {
namespace {

using namespace testing_support;

// How long a run may take to end once told; a start under the sanitizers takes a small part of
// it, and a program that waits out the long done sound below takes longer.
constexpr int kPatienceMs = 60000;
// Longer than the patience, so that a program that waits it out fails.
constexpr int kLongDoneSoundMs = 4 * 60 * 1000;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The program in folder with signal already pending when it starts: the signal is blocked
// when the program is started and sent before, so it is there when the program's own code
// begins, however soon that is. Its standard output and error, and its trace, go to files.
class PendingSignalRun {
 public:
  PendingSignalRun(const AppFolder& folder, int signal) {
    testing_support::ChildEnvironment environment({
        {"VANDREL_DEVICE", "headless"},
        {"VANDREL_INPUT", ""},
        {"VANDREL_TRACE", (m_files.Path() / "trace.txt").string()},
        {"XDG_RUNTIME_DIR", folder.RuntimeFolder().string()},
    });
    const std::string program = (folder.Path() / "Vandrel").string();
    const std::string errors = (m_files.Path() / "errors.txt").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    char** envp = environment.Pointers();
    // Between fork and exec only calls that are safe in a child of a threaded process.
    m_pid = fork();
    if (m_pid == 0) {
      sigset_t blocked;
      sigemptyset(&blocked);
      sigaddset(&blocked, signal);
      sigprocmask(SIG_BLOCK, &blocked, nullptr);
      kill(getpid(), signal);
      const int out = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(out, 2);
      execve(program.c_str(), argv, envp);
      _exit(127);
    }
    EXPECT_GT(m_pid, 0);
  }
  ~PendingSignalRun() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  PendingSignalRun(const PendingSignalRun&) = delete;
  PendingSignalRun& operator=(const PendingSignalRun&) = delete;

  // The exit code once the program has ended (-1: ended by a signal); one that does not end
  // within the patience of the tests is a failure, and is killed.
  int Wait() {
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
    EXPECT_GE(pidFd, 0);
    pollfd entry{pidFd, POLLIN, 0};
    int ready;
    do {
      ready = poll(&entry, 1, kPatienceMs);
    } while (ready < 0 && errno == EINTR);
    close(pidFd);
    if (ready <= 0) {
      ADD_FAILURE() << "the program does not end";
      kill(m_pid, SIGKILL);
    }
    int status = 0;
    EXPECT_EQ(waitpid(m_pid, &status, 0), m_pid);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const { return ReadFile(m_files.Path() / "errors.txt"); }
  std::string Trace() const { return ReadFile(m_files.Path() / "trace.txt"); }

 private:
  testing_support::TempFolder m_files;
  pid_t m_pid = -1;
};

class SignalAtStart : public ::testing::TestWithParam<int> {};

// Told to end before it has begun, the program ends at once with 0: it opens no screen and
// makes nothing.
TEST_P(SignalAtStart, EndsTheProgramAtOnceWithZero) {
  AppFolder folder;
  WriteFamily(folder);
  PendingSignalRun run(folder, GetParam());
  EXPECT_EQ(run.Wait(), 0) << run.Output();
  EXPECT_EQ(run.Output(), "");
  EXPECT_EQ(run.Trace(), "") << "nothing was made";
}

INSTANTIATE_TEST_SUITE_P(TermIntAndHup, SignalAtStart, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// Waits until the sound log (lines "<ms> <event> <path>") has logged the event for a file of
// that name; false when it does not within the patience of the tests.
bool WaitForSound(const std::filesystem::path& log, const std::string& event,
                  const std::string& name) {
  const int watch = inotify_init1(IN_CLOEXEC);
  EXPECT_GE(watch, 0);
  EXPECT_GE(inotify_add_watch(watch, log.parent_path().c_str(), IN_MODIFY | IN_CREATE), 0);
  const auto logged = [&](const std::string& line) {
    const size_t word = line.find(' ') + 1;
    return line.compare(word, event.size() + 1, event + " ") == 0 && line.size() > name.size() &&
           line.compare(line.size() - name.size(), name.size(), name) == 0;
  };
  bool found = false;
  for (;;) {
    std::istringstream lines(ReadFile(log));
    for (std::string line; !found && std::getline(lines, line);) found = logged(line);
    pollfd entry{watch, POLLIN, 0};
    if (found || poll(&entry, 1, kPatienceMs) <= 0) break;
    alignas(inotify_event) char events[4096];
    [[maybe_unused]] const ssize_t got = read(watch, events, sizeof events);
  }
  close(watch);
  return found;
}

// Sven's done sound is longer than the tests' patience: a program that waits it out before it
// takes the SIGTERM does not end in time.
TEST(SignalDuringTheDoneSound, SigtermEndsTheProgramAtOnceAndCleanly) {
  AppFolder folder;
  WriteFamily(folder);
  folder.Setup("#USERCHOICES\r\nAnna M\xE4rta Olle Sven\r\n");
  const testing_support::Picture done{0xFFFFFF, "Klart!"};
  folder.Activity("Sven", {{0xC04040, "Ett"}, {0x4040C0, "Tv\xE5"}}, &done);
  folder.Write(
      "UserData/Sven/Klart.wav",
      testing_support::MakeWav(testing_support::WavEncoding::Pcm8, 8000, 1, kLongDoneSoundMs));
  testing_support::TempFolder files;
  const std::filesystem::path sounds = files.Path() / "sounds.txt";
  RunOptions options;
  options.environment["VANDREL_SOUND_LOG"] = sounds.string();
  // Sven's list opens and its done picture is tapped; while the script then waits for a file
  // that never comes, the program's time goes on at the pace of real time, inside the sound.
  AppRun run(folder, Tap(kBox[4]) + Tap(kOnDone) + "wait for never\n", options);

  ASSERT_TRUE(WaitForSound(sounds, "started", "Klart.wav")) << ReadFile(sounds) << run.Errors();
  run.Terminate();
  ExpectCleanEnd(run);
}

}  // namespace
}  // namespace e2e
