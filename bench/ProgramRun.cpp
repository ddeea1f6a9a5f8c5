/*
 * Prepares a scratch copy of the program and its demo data in the fixture folder, and starts it as
 * a child process with chosen settings. ProgramFolder gives a clean folder on each call;
 * StartProgram returns the child's pid, or -1 when spawning fails, and leaves waiting for the
 * child to the caller.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "Fixtures.h"

extern char** environ;

namespace bench {

std::filesystem::path ProgramFolder(const std::string& name) {
  const std::filesystem::path folder = FixturePath() / name;
  // Removing first gives a fresh copy on each call; copy_file with default options fails on a file
  // that already exists.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path demo = VANDREL_DEMO_FOLDER;
  for (const char* file : {"setup.txt", "ding.wav"}) {
    std::filesystem::copy_file(demo / file, folder / file);
  }
  std::filesystem::copy(demo / "UserData", folder / "UserData",
                        std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(VANDREL_PROGRAM, folder / "Vandrel");
  return folder;
}

pid_t StartProgram(const std::filesystem::path& path,
                   const std::map<std::string, std::string>& settings) {
  std::vector<std::string> given;
  for (const auto& [name, value] : settings) given.push_back(name + "=" + value);
  std::vector<char*> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    // Inherited settings whose names start with this eight-character prefix are dropped, so only
    // those given here reach the child.
    if (std::strncmp(*variable, "VANDREL_", 8) != 0) environment.push_back(*variable);
  }
  for (std::string& setting : given) environment.push_back(setting.data());
  environment.push_back(nullptr);
  const std::string program = path.string();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard error is discarded.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned =
      posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : -1;
}

}  // namespace bench
