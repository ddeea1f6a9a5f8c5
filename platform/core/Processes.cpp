#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/CommandLine.h"
#include "core/KernelObjects.h"
#include "core/Paths.h"
#include "core/Utf.h"
#include "winbase.h"

extern char** environ;

namespace platform {
namespace {

// The code a process leaves: its exit status, or 128 plus the signal that ended it.
DWORD ExitCodeOf(int status) {
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return static_cast<DWORD>(128 + WTERMSIG(status));
  return 0;
}

// Each child has a reaper that waits for its end, so that the handles can be waited on
// through the clock and no child is left a zombie, whether or not anyone waits for it. The
// reaper starts before the child, so that a child is never left without one; it learns the
// child's id (or -1: none was started) through pid.
bool StartReaper(std::future<pid_t> pid, std::shared_ptr<ProcessObject> process,
                 std::shared_ptr<ThreadObject> thread) {
  try {
    std::thread([pid = std::move(pid), process = std::move(process),
                 thread = std::move(thread)]() mutable {
      const pid_t child = pid.get();
      if (child < 0) return;
      int status = 0;
      pid_t result;
      do {
        result = waitpid(child, &status, 0);
      } while (result < 0 && errno == EINTR);
      // A child the system collected by itself (SIGCHLD ignored) has ended, code unknown: 0.
      const DWORD exitCode = result == child ? ExitCodeOf(status) : 0;
      process->Finish(exitCode);
      thread->Finish(exitCode);
    }).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

DWORD ErrorOfSpawn(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case ENOMEM:
    case EAGAIN:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

}  // namespace
}  // namespace platform

// With no application name the program is the command line's first token; with one, the
// whole command line is the arguments, as the handheld hands it to the new process. The
// program's path is mapped like every path; the arguments are passed as they are (a host
// program reads host paths). No shell is involved, and no environment or folder is changed.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW,
                    LPPROCESS_INFORMATION processInformation) {
  platform::CommandLine split;
  if (applicationName) {
    split.program = applicationName;
    if (commandLine) split.arguments = platform::SplitArguments(commandLine);
  } else if (commandLine) {
    split = platform::SplitCommandLine(commandLine);
  }
  if (split.program.empty() || !processInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }

  std::vector<std::string> words{platform::MapPath(split.program)};
  for (const std::u16string& argument : split.arguments)
    words.push_back(platform::Utf16ToUtf8(argument));
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  auto process = std::make_shared<platform::ProcessObject>();
  auto thread = std::make_shared<platform::ThreadObject>();
  std::promise<pid_t> started;
  if (!platform::StartReaper(started.get_future(), process, thread)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  // Handles are never inherited: the child gets standard input, output and error only.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  started.set_value(error == 0 ? pid : -1);
  if (error != 0) {
    SetLastError(platform::ErrorOfSpawn(error));
    return FALSE;
  }

  processInformation->hProcess = platform::AddKernelObject(std::move(process));
  processInformation->hThread = platform::AddKernelObject(std::move(thread));
  processInformation->dwProcessId = static_cast<DWORD>(pid);
  processInformation->dwThreadId = static_cast<DWORD>(pid);
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  const auto object = platform::FindKernelObjectOf<platform::ProcessObject>(process);
  if (!object || !exitCode) {
    SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = object->ExitCode();
  return TRUE;
}
