/*
 * Starts system programs and a helper program through CreateProcessW, then checks exit codes, how
 * the command line is split into arguments, and the handles and errors that come back. Each test
 * goes through Start and then WaitAndClose, which waits, reads the exit code and closes both
 * handles. The fixture compares the count of open kernel handles at teardown with the count taken
 * when it was built, so a test that leaves a handle open fails. The helper either records its
 * arguments into a file in the fixture's temporary folder or waits on a fifo until the test writes
 * a byte.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "core/KernelObjects.h"
#include "core/Paths.h"
#include "core/Utf.h"
#include "support/TempFolder.h"
#include "support/VirtualClock.h"

namespace {

using testing_support::TempFolder;

// The helper's host path, in the device's form that CreateProcessW is given.
const std::u16string kHelper = platform::DevicePathFromHost(PROCESS_HELPER);

struct Started {
  BOOL ok;
  PROCESS_INFORMATION info;
};

// commandLine is taken by value because CreateProcessW gets its writable data(), which leaves the
// caller's string untouched. info starts zeroed, so after a failed start its handles read null
// unless CreateProcessW writes them.
Started Start(std::u16string commandLine, LPCWSTR applicationName = nullptr) {
  STARTUPINFO startup = {};
  startup.cb = 68;
  Started started{FALSE, {}};
  started.ok = CreateProcessW(applicationName, commandLine.data(), nullptr, nullptr, FALSE, 0,
                              nullptr, nullptr, &startup, &started.info);
  return started;
}

// 12345 is only a marker: an exit code that the call never wrote shows up as this value instead of
// a plausible 0.
DWORD WaitAndClose(const PROCESS_INFORMATION& info) {
  EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD exitCode = 12345;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &exitCode));
  EXPECT_TRUE(CloseHandle(info.hProcess));
  EXPECT_TRUE(CloseHandle(info.hThread));
  return exitCode;
}

std::u16string Host(const std::filesystem::path& path) { return platform::Utf8ToUtf16(path.string()); }

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Processes : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(platform::OpenKernelHandles(), m_handles); }
  // Counted when the fixture is built, before the test opens anything; TearDown expects the same
  // count back.
  const int m_handles = platform::OpenKernelHandles();
  TempFolder m_folder;
};

TEST_F(Processes, AProgramRunsToItsExitCode) {
  const Started yes = Start(u"\\bin\\true");
  ASSERT_TRUE(yes.ok);
  EXPECT_EQ(WaitAndClose(yes.info), 0u);
  const Started no = Start(u"\\bin\\false");
  ASSERT_TRUE(no.ok);
  EXPECT_EQ(WaitAndClose(no.info), 1u);
}

TEST_F(Processes, TheArgumentsReachTheProgramSplitAsTheHandheldSplitsThem) {
  // The arguments reach a host program as they are given: its file is named the host's way.
  const std::filesystem::path record = m_folder.Path() / "args.txt";
  // The helper sees argv[3] onwards: one, two three (the quotes group it), $HOME;x and a\b (a
  // backslash not before a quote stays as it is). It records four lines and exits with 4.
  const Started started = Start(u"\"" + kHelper + u"\" record " + Host(record) +
                                u" one \"two three\" $HOME;x a\\b");
  ASSERT_TRUE(started.ok);
  EXPECT_EQ(WaitAndClose(started.info), 4u);
  EXPECT_EQ(Contents(record), "one\ntwo three\n$HOME;x\na\\b\n") << "no shell: nothing expands";
}

TEST_F(Processes, AnApplicationNameTakesTheWholeCommandLineAsArguments) {
  const std::filesystem::path record = m_folder.Path() / "args.txt";
  // With an application name, the whole command line becomes the arguments after the program. So
  // record arrives as the helper's first argument, only x is recorded, and the exit code is 1.
  const Started started = Start(u"record " + Host(record) + u" x", kHelper.c_str());
  ASSERT_TRUE(started.ok);
  EXPECT_EQ(WaitAndClose(started.info), 1u);
  EXPECT_EQ(Contents(record), "x\n");
}

TEST_F(Processes, TheProgramPathIsFoundWithoutRegardToCase) {
  const Started started = Start(u"\\BIN\\False");
  ASSERT_TRUE(started.ok);
  EXPECT_EQ(WaitAndClose(started.info), 1u);
}

TEST_F(Processes, ARunningProcessIsStillActiveUntilItEnds) {
  const std::filesystem::path fifo = m_folder.Path() / "hold";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The test holds the fifo open, so the helper's open never blocks, and its read waits for
  // the byte the test writes.
  const int writer = open(fifo.c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  // Started only once the fifo and the test's own writer exist.
  const Started started = Start(kHelper + u" hold " + Host(fifo));
  ASSERT_TRUE(started.ok);
  DWORD exitCode = 0;
  // No byte has been written yet, so the helper is still blocked in its read at this point.
  EXPECT_TRUE(GetExitCodeProcess(started.info.hProcess, &exitCode));
  EXPECT_EQ(exitCode, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(started.info.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(GetExitCodeThread(started.info.hThread, &exitCode));
  EXPECT_EQ(exitCode, static_cast<DWORD>(STILL_ACTIVE));

  // Frees the helper: its read returns 1, so it exits with 7.
  ASSERT_EQ(write(writer, "x", 1), 1);
  EXPECT_EQ(WaitForSingleObject(started.info.hThread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0))
      << "the primary thread ends with the process";
  EXPECT_TRUE(GetExitCodeThread(started.info.hThread, &exitCode));
  EXPECT_EQ(exitCode, 7u);
  EXPECT_EQ(WaitAndClose(started.info), 7u);
  // Closed only after the helper has ended; closing it earlier would end the helper's read with
  // 103 instead.
  close(writer);
}

TEST_F(Processes, AProgramThatCannotStartGivesNoHandles) {
  struct Case {
    std::u16string commandLine;
    DWORD error;
  };
  // A folder as the program is refused as access denied, and an empty or blank command line names
  // no program at all.
  const Case cases[] = {
      {u"\\no\\such\\program", ERROR_FILE_NOT_FOUND},
      {platform::DevicePathFromHost(m_folder.Path().string()), ERROR_ACCESS_DENIED},
      {u"", ERROR_INVALID_PARAMETER},
      {u"  ", ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    const Started started = Start(c.commandLine);
    EXPECT_FALSE(started.ok);
    // Start calls nothing after CreateProcessW, so the last error read here is still the one it
    // set.
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(started.info.hProcess, nullptr);
    EXPECT_EQ(started.info.hThread, nullptr);
  }
  EXPECT_FALSE(CreateProcessW(u"\\bin\\true", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              nullptr, nullptr))
      << "no place for the result";
}

TEST_F(Processes, TheHandlesOfOtherKindsAreRefused) {
  const Started started = Start(u"\\bin\\true");
  ASSERT_TRUE(started.ok);
  DWORD exitCode = 0;
  EXPECT_FALSE(GetExitCodeProcess(started.info.hThread, &exitCode));
  EXPECT_FALSE(GetExitCodeThread(started.info.hProcess, &exitCode));
  // Only the second call's error is checked, because it is the last one set.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  WaitAndClose(started.info);
  EXPECT_FALSE(GetExitCodeProcess(started.info.hProcess, &exitCode)) << "closed";
  EXPECT_FALSE(CloseHandle(started.info.hProcess));
  EXPECT_EQ(WaitForSingleObject(started.info.hProcess, 0), WAIT_FAILED);
}

class ProcessesOnTheVirtualClock : public testing_support::VirtualClockTest {};

TEST_F(ProcessesOnTheVirtualClock, AnEndlessWaitForAProcessWaitsForItsRealEnd) {
  const Started started = Start(u"\\bin\\false");
  ASSERT_TRUE(started.ok);
  EXPECT_EQ(WaitAndClose(started.info), 1u);
  // An INFINITE wait on the virtual clock ends when the process really exits, and virtual time
  // stays at 0 throughout.
  EXPECT_EQ(platform::Now(), 0u) << "virtual time did not move for it";
}

}  // namespace
