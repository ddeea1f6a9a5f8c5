#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/ChildEnvironment.h"
#include "support/TempFolder.h"

namespace {

using testing_support::ChildEnvironment;

// How long a child may take to answer; a start under the sanitizers takes well under it.
constexpr int kPatienceMs = 30000;

// The test application, started from its own folder with its output and input on pipes.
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

 private:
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

// A runtime folder that others may read is not used: the lock goes to a private folder of
// the user's own in the temporary folder, named by a hash and not by the application folder.
TEST_F(SingleInstance, WithoutAPrivateRuntimeFolderTheLockIsKeptInAPrivateTemporaryOne) {
  ASSERT_EQ(chmod(m_runtime.Path().c_str(), 0755), 0);
  testing_support::TempFolder temporary;
  std::map<std::string, std::string> settings = Settings();
  settings["TMPDIR"] = temporary.Path().string();
  const std::filesystem::path program = Install("app");
  Child first(program, settings);
  ASSERT_EQ(first.ReadLine(), "ready");

  const std::filesystem::path folder = temporary.Path() / ("vandrel-" + std::to_string(geteuid()));
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(std::regex_match(names[0], std::regex("vandrel-[0-9a-f]{16}\\.lock"))) << names[0];
  EXPECT_EQ(names[1], names[0].substr(0, names[0].size() - 4) + "sock");
  EXPECT_TRUE(std::filesystem::is_empty(m_runtime.Path()))
      << "the shared runtime folder is left alone";

  Child second(program, settings);
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_EQ(first.ReadLine(), "front");
  first.Send("close");
  EXPECT_EQ(first.Wait(), 0);
}

}  // namespace
