/*
 * Checks system queries that the platform answers: the platform type string, screen metrics taken
 * from the device settings, debug output sent to the trace sink, thread ids, the per-thread last
 * error, and Sleep and GetTickCount driven by the virtual clock.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <set>

#include "core/Clock.h"
#include "core/DeviceSettings.h"
#include "core/RegisteredThread.h"
#include "support/TraceCapture.h"
#include "support/VirtualClock.h"

namespace {

TEST(SystemInfo, ThePlatformTypeIsPocketPC) {
  WCHAR text[64] = {};
  EXPECT_TRUE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, 64, text, 0));
  EXPECT_EQ(std::u16string(text), u"PocketPC");
  WCHAR small[4] = {};
  // sizeof small is 8, which is too little for PocketPC plus its terminator whether the size
  // counts bytes or characters.
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof small, small, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(small[0], 0) << "nothing written past the size given";
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, 64, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfoW(1234, 64, text, 0));
}

TEST(SystemInfo, TheScreenSizeComesFromTheDeviceSettings) {
  const platform::DeviceSettings saved = platform::GetDeviceSettings();
  // Default settings give 480 by 640. The saved settings are put back at the end so that later
  // tests see what they had.
  platform::SetDeviceSettings(platform::DeviceSettings{});
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 640);
  platform::DeviceSettings wide;
  wide.width = 800;
  wide.height = 480;
  platform::SetDeviceSettings(wide);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  platform::SetDeviceSettings(saved);
}

TEST(SystemInfo, DebugOutputGoesToTheTraceSink) {
  testing_support::TraceCapture trace;
  OutputDebugStringW(u"Hello \u00e5\n");
  OutputDebugStringW(nullptr);
  // The UTF-16 text reaches the sink as UTF-8, with å becoming C3 A5, and the null string adds no
  // line.
  EXPECT_EQ(trace.Lines(), std::vector<std::string>{"Hello \xc3\xa5\n"});
}

TEST(SystemInfo, ThreadIdsAreSmallStableAndDistinct) {
  const DWORD mine = GetCurrentThreadId();
  EXPECT_EQ(GetCurrentThreadId(), mine);
  EXPECT_GT(mine, 0u);
  EXPECT_LT(mine, 1000u);
  DWORD others[2] = {};
  {
    platform::RegisteredThread first([&] { others[0] = GetCurrentThreadId(); });
    platform::RegisteredThread second([&] { others[1] = GetCurrentThreadId(); });
  }
  EXPECT_EQ(std::set<DWORD>({mine, others[0], others[1]}).size(), 3u);
}

TEST(SystemInfo, TheLastErrorBelongsToEachThread) {
  SetLastError(ERROR_FILE_NOT_FOUND);
  DWORD seen = 99;
  {
    platform::RegisteredThread other([&] {
      seen = GetLastError();
      SetLastError(ERROR_ACCESS_DENIED);
    });
  }
  // A new thread starts with ERROR_SUCCESS, and its own SetLastError leaves this thread's value as
  // it was.
  EXPECT_EQ(seen, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

class KernelTime : public testing_support::VirtualClockTest {};

TEST_F(KernelTime, SleepAndTickCountRunOnTheClock) {
  const DWORD start = GetTickCount();
  Sleep(1500);
  EXPECT_EQ(GetTickCount() - start, 1500u);
  // Sleep moves the virtual clock by exactly the time asked, so Sleep(0) leaves the difference at
  // 1500.
  Sleep(0);
  EXPECT_EQ(GetTickCount() - start, 1500u);
}

}  // namespace
