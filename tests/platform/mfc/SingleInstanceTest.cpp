#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildEnvironment.h"
#include "support/TempFolder.h"

namespace {

using testing_support::ChildEnvironment;

// How long a child may take to answer; a start under the sanitizers takes well under it.
constexpr int kPatienceMs = 30000;

// The test application, started from its own folder with its output and input on pipes and
// its standard error in a file.
class Child {
 public:
  Child(const std::filesystem::path& program, const std::map<std::string, std::string>& settings) {
    ChildEnvironment environment(settings);

    int out[2], in[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string errors = (m_errors.Path() / "errors.txt").string();
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string path = program.string();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    EXPECT_EQ(posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv, environment.Pointers()),
              0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(in[0]);
    m_out = out[0];
    m_in = in[1];
  }
  ~Child() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    close(m_out);
    close(m_in);
  }

  // The next line the child writes; empty when its output ends or it stays silent too long.
  std::string ReadLine() {
    std::string line;
    for (;;) {
      pollfd entry{m_out, POLLIN, 0};
      if (poll(&entry, 1, kPatienceMs) <= 0) return line;
      char c;
      if (read(m_out, &c, 1) != 1) {
        m_ended = true;
        return line;
      }
      if (c == '\n') return line;
      line.push_back(c);
    }
  }
  void Send(const std::string& line) {
    const std::string text = line + "\n";
    EXPECT_EQ(write(m_in, text.data(), text.size()), ssize_t(text.size()));
  }
  // The exit code once its output ends (-1 for a child killed by a signal); a child that does
  // not end is a failure, and is killed.
  int Wait() {
    for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) m_output.push_back(line);
    if (!m_ended) {
      ADD_FAILURE() << "the child does not end";
      Crash();
      return -2;
    }
    int status = 0;
    EXPECT_EQ(waitpid(m_pid, &status, 0), m_pid);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Crash() {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

  // What it wrote before it ended (Wait).
  const std::vector<std::string>& Output() const { return m_output; }
  // What it has written on standard error so far.
  std::string Errors() const {
    std::ifstream file(m_errors.Path() / "errors.txt");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  pid_t Pid() const { return m_pid; }

 private:
  testing_support::TempFolder m_errors;
  pid_t m_pid = -1;
  bool m_ended = false;
  std::vector<std::string> m_output;
  int m_out = -1;
  int m_in = -1;
};

class SingleInstance : public ::testing::Test {
 protected:
  // A copy of the application in a folder of its own (a name with spaces and quotes: the
  // lock's key must not care).
  std::filesystem::path Install(const std::string& folder) {
    const std::filesystem::path target = m_root.Path() / folder / "SingleInstanceApp";
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(SINGLE_INSTANCE_APP, target);
    return target;
  }
  std::map<std::string, std::string> Settings() const {
    return {{"VANDREL_DEVICE", "headless"}, {"XDG_RUNTIME_DIR", m_runtime.Path().string()}};
  }

  testing_support::TempFolder m_root;
  testing_support::TempFolder m_runtime;
};

TEST_F(SingleInstance, ASecondStartBringsTheFirstToTheFrontAndEndsAtOnceWithZero) {
  const std::filesystem::path program = Install("app 'one' \"x\"");
  Child first(program, Settings());
  ASSERT_EQ(first.ReadLine(), "ready");

  Child second(program, Settings());
  EXPECT_EQ(second.Wait(), 0) << "it ends without running";
  EXPECT_TRUE(second.Output().empty()) << "its InitInstance never ran";
  EXPECT_EQ(first.ReadLine(), "front");

  first.Send("close");
  EXPECT_EQ(first.Wait(), 0) << "a normal close";
}

TEST_F(SingleInstance, TheLockIsReleasedWhenTheFirstEndsAndWhenItCrashes) {
  const std::filesystem::path program = Install("app");
  {
    Child first(program, Settings());
    ASSERT_EQ(first.ReadLine(), "ready");
    first.Send("close");
    EXPECT_EQ(first.Wait(), 0);
  }
  Child next(program, Settings());
  ASSERT_EQ(next.ReadLine(), "ready") << "the first one's end released the lock";
  next.Crash();
  Child after(program, Settings());
  ASSERT_EQ(after.ReadLine(), "ready") << "a crash releases it too";
  Child second(program, Settings());
  EXPECT_EQ(second.Wait(), 0) << "and it holds again";
  EXPECT_EQ(after.ReadLine(), "front");
  after.Send("close");
  EXPECT_EQ(after.Wait(), 0);
}

TEST_F(SingleInstance, CopiesInDifferentFoldersRunSideBySide) {
  Child one(Install("one"), Settings());
  Child two(Install("two"), Settings());
  EXPECT_EQ(one.ReadLine(), "ready");
  EXPECT_EQ(two.ReadLine(), "ready");
  one.Send("close");
  two.Send("close");
  EXPECT_EQ(one.Wait(), 0);
  EXPECT_EQ(two.Wait(), 0);
}

// The claim is the user's and the folder's, whatever the environment says: a second start
// from a shell with another runtime folder, or none (as under sudo -u), still finds the first.
// And it is no file: the folders the environment names stay empty.
TEST_F(SingleInstance, TheEnvironmentDoesNotComeIntoTheClaim) {
  testing_support::TempFolder temporary;
  testing_support::TempFolder otherRuntime;
  ASSERT_EQ(chmod(otherRuntime.Path().c_str(), 0700), 0);
  const std::string runtime = m_runtime.Path().string();
  struct Case {
    const char* what;
    std::map<std::string, std::string> first, second;
  };
  const Case cases[] = {
      {"the runtime folder set, then unset",
       {{"XDG_RUNTIME_DIR", runtime}},
       {{"XDG_RUNTIME_DIR", ""}}},
      {"the runtime folder unset, then set",
       {{"XDG_RUNTIME_DIR", ""}},
       {{"XDG_RUNTIME_DIR", runtime}}},
      {"two runtime folders",
       {{"XDG_RUNTIME_DIR", runtime}},
       {{"XDG_RUNTIME_DIR", otherRuntime.Path().string()}}},
      {"no runtime folder, two temporary ones",
       {{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", temporary.Path().string()}},
       {{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", otherRuntime.Path().string()}}},
  };
  const std::filesystem::path program = Install("app");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> first = Settings(), second = Settings();
    for (const auto& [name, value] : c.first) first[name] = value;
    for (const auto& [name, value] : c.second) second[name] = value;
    Child one(program, first);
    ASSERT_EQ(one.ReadLine(), "ready");
    Child two(program, second);
    EXPECT_EQ(two.Wait(), 0);
    EXPECT_TRUE(two.Output().empty());
    EXPECT_EQ(one.ReadLine(), "front");
    for (const testing_support::TempFolder* folder : {&m_runtime, &temporary, &otherRuntime})
      EXPECT_TRUE(std::filesystem::is_empty(folder->Path())) << folder->Path();
    one.Send("close");
    EXPECT_EQ(one.Wait(), 0);
    EXPECT_THAT(one.Errors(), ::testing::Not(::testing::HasSubstr("single-instance")));
  }
}

// The name in the abstract namespace (without its leading "@") of the socket that the process
// listens on, as the system lists it; empty when it has none.
std::string ListeningName(pid_t pid) {
  std::set<std::string> inodes;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (target.rfind("socket:[", 0) == 0) inodes.insert(target.substr(8, target.size() - 9));
  }
  std::ifstream table("/proc/net/unix");
  std::string line;
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string num, refCount, protocol, flags, type, state, inode, path;
    fields >> num >> refCount >> protocol >> flags >> type >> state >> inode >> path;
    // 00010000: accepts connections.
    if (inodes.count(inode) && flags == "00010000" && path.rfind('@', 0) == 0)
      return path.substr(1);
  }
  return "";
}

// A socket of the name in the abstract namespace, bound and listening or only bound.
int BindAbstract(const std::string& name, bool listening) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const socklen_t length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
      (listening && listen(fd, 1) != 0)) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

// The application's claim taken before it starts, by something that holds its name without
// answering or by another user: the application cannot make its claim, says so on standard
// error, and runs.
TEST_F(SingleInstance, AClaimThatCannotBeMadeIsSaidOnStandardErrorAndTheApplicationRuns) {
  const std::filesystem::path program = Install("app");
  std::string name;
  {
    Child first(program, Settings());
    ASSERT_EQ(first.ReadLine(), "ready");
    name = ListeningName(first.Pid());
    first.Send("close");
    EXPECT_EQ(first.Wait(), 0);
  }
  ASSERT_FALSE(name.empty()) << "the claim is a socket in the abstract namespace";

  {
    SCOPED_TRACE("held without an answer");
    const int squatter = BindAbstract(name, false);
    ASSERT_GE(squatter, 0);
    Child child(program, Settings());
    EXPECT_EQ(child.ReadLine(), "ready");
    EXPECT_THAT(child.Errors(), ::testing::HasSubstr("no single-instance claim"));
    child.Send("close");
    EXPECT_EQ(child.Wait(), 0);
    close(squatter);
  }

  if (geteuid() != 0) GTEST_SKIP() << "another user's claim needs root to make";
  SCOPED_TRACE("held by another user");
  int ready[2];
  ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
  // Between fork and exit only calls that are safe in a child of a threaded process.
  const pid_t other = fork();
  if (other == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
    if (BindAbstract(name, true) < 0) _exit(1);
    const char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the other user's socket";
  close(ready[0]);
  Child child(program, Settings());
  EXPECT_EQ(child.ReadLine(), "ready");
  EXPECT_THAT(child.Errors(), ::testing::HasSubstr("another user holds its name"));
  child.Send("close");
  EXPECT_EQ(child.Wait(), 0);
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
}

}  // namespace
