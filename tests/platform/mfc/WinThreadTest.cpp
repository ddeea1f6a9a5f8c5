#include <gtest/gtest.h>

#include <afx.h>
#include <afxmt.h>
#include <afxthread.h>

#include "core/Clock.h"
#include "core/KernelObjects.h"
#include "mfc/LiveThreads.h"
#include "support/VirtualClock.h"

namespace {

class AfxBeginThreadTest : public testing_support::VirtualClockTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(platform::OpenKernelHandles(), m_handles);
    VirtualClockTest::TearDown();
  }
  const int m_handles = platform::OpenKernelHandles();
};

// A worker that waits for its go before it returns 42.
struct Gated {
  CEvent go;
  DWORD threadId = 0;
};

UINT GatedProc(LPVOID param) {
  Gated* gated = static_cast<Gated*>(param);
  gated->go.Lock();
  gated->threadId = GetCurrentThreadId();
  return 42;
}

TEST_F(AfxBeginThreadTest, TheProceduresResultIsTheExitCode) {
  Gated gated;
  CWinThread* thread = AfxBeginThread(GatedProc, &gated, THREAD_PRIORITY_BELOW_NORMAL, 0, 0, NULL);
  ASSERT_NE(thread, nullptr);
  // Kept by the test, so that its handle can still be waited on after the end.
  thread->m_bAutoDelete = FALSE;
  EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);
  DWORD exitCode = 0;
  EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &exitCode));
  EXPECT_EQ(exitCode, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(*thread, 100), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(platform::LiveThreadCount(), 1) << "counted for the leak checks while it runs";

  gated.go.SetEvent();
  EXPECT_EQ(WaitForSingleObject(thread->m_hThread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  // Time moves on only once the thread has gone from the clock, and it is counted out first.
  Sleep(1);
  EXPECT_EQ(platform::LiveThreadCount(), 0);
  EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &exitCode));
  EXPECT_EQ(exitCode, 42u);
  EXPECT_EQ(gated.threadId, thread->m_nThreadID);
  EXPECT_NE(gated.threadId, GetCurrentThreadId());
  delete thread;
}

struct Sleeper {
  platform::Millis wokeAt = 0;
};

UINT SleeperProc(LPVOID param) {
  Sleep(100);
  static_cast<Sleeper*>(param)->wokeAt = platform::Now();
  return 0;
}

TEST_F(AfxBeginThreadTest, TheThreadTakesPartInTheClockFromItsStart) {
  Sleeper sleeper;
  ASSERT_NE(AfxBeginThread(SleeperProc, &sleeper), nullptr);
  // Had the worker not been counted at once, time could have jumped to 1000 before its sleep.
  Sleep(1000);
  EXPECT_EQ(sleeper.wokeAt, 100u);
  EXPECT_EQ(platform::Now(), 1000u);
  // The thread object was deleted, and its handle closed, before the worker left the clock:
  // the fixture's handle count checks that.
}

TEST_F(AfxBeginThreadTest, WhatCannotBeStartedGivesNull) {
  Sleeper sleeper;
  EXPECT_EQ(AfxBeginThread(nullptr, &sleeper), nullptr);
  EXPECT_EQ(AfxBeginThread(SleeperProc, &sleeper, 8), nullptr) << "no such priority";
  EXPECT_EQ(AfxBeginThread(SleeperProc, &sleeper, -1), nullptr);
  EXPECT_EQ(AfxBeginThread(SleeperProc, &sleeper, THREAD_PRIORITY_NORMAL, 0, 4), nullptr)
      << "suspended starts are not offered";
  Sleep(500);
  EXPECT_EQ(sleeper.wokeAt, 0u) << "nothing ran";
}

}  // namespace
