#include <gtest/gtest.h>

#include <windows.h>

#include "core/Clock.h"
#include "core/KernelObjects.h"
#include "core/RegisteredThread.h"
#include "support/VirtualClock.h"

namespace {

class Events : public testing_support::VirtualClockTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(platform::OpenKernelHandles(), m_handles);
    VirtualClockTest::TearDown();
  }
  const int m_handles = platform::OpenKernelHandles();
};

TEST_F(Events, AnAutoResetEventLetsOneWaitThroughPerSignal) {
  const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "unsignalled";
  EXPECT_TRUE(SetEvent(event));
  EXPECT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "reset by the wait";
  EXPECT_TRUE(SetEvent(event));
  EXPECT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(CloseHandle(event));
}

TEST_F(Events, AManualResetEventStaysSignalledUntilReset) {
  const HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(event, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(CloseHandle(event));
}

TEST_F(Events, ATimedWaitEndsOnTheClock) {
  const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 500), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(platform::Now(), 500u);

  platform::RegisteredThread setter([event] {
    Sleep(300);
    SetEvent(event);
  });
  EXPECT_EQ(WaitForSingleObject(event, 1000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(platform::Now(), 800u) << "woken by the signal, not by the time-out";
  setter.Join();
  EXPECT_TRUE(CloseHandle(event));
}

TEST_F(Events, StaleAndForeignHandlesFailWithoutHarm) {
  const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_TRUE(CloseHandle(event));
  for (const HANDLE handle : {event, HANDLE(nullptr), INVALID_HANDLE_VALUE, HANDLE(uintptr_t{77})}) {
    EXPECT_FALSE(SetEvent(handle));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ResetEvent(handle));
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(handle));
  }
  EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, u"Named"), nullptr) << "named events are not offered";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

}  // namespace
