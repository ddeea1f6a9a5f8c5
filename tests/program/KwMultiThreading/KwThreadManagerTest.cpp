#include <gtest/gtest.h>

#include <atomic>

#include "KwThreadManager.h"
#include "core/Clock.h"
#include "support/TraceCapture.h"
#include "support/VirtualClock.h"

namespace {

using testing_support::TraceCapture;

// A worker in the watcher's pattern: a pass every 500 ms while the manager lets it run.
struct Worker {
  CKwThreadManager* manager = nullptr;
  std::atomic<int> passes{0};
};

UINT WorkerProc(LPVOID param) {
  Worker* worker = static_cast<Worker*>(param);
  while (worker->manager->KeepRunning(false)) {
    worker->passes++;
    Sleep(500);
  }
  return 1;
}

class KwThreadManagerTest : public testing_support::VirtualClockTest {
 protected:
  TraceCapture m_trace;
  CKwThreadManager m_manager;
  Worker m_worker{&m_manager};
};

TEST_F(KwThreadManagerTest, StopsASleepingWorkerCleanly) {
  m_manager.StartThread(WorkerProc, &m_worker, THREAD_PRIORITY_NORMAL);
  EXPECT_EQ(m_manager.m_nRunning, 1);
  Sleep(1210);
  m_manager.StopMyThreads();
  // The worker wakes at 1500 and counts itself out; the 20 ms poll sees it at 1510.
  EXPECT_EQ(platform::Now(), 1560u);
  EXPECT_EQ(m_worker.passes, 3);
  EXPECT_EQ(m_manager.m_nRunning, 0);
  EXPECT_TRUE(m_manager.m_bStop);
  EXPECT_EQ(m_trace.Lines(), (std::vector<std::string>{"========> StopMyThreads (1 threads)...\n",
                                                       "========> Stop...\n"}));
  for (const auto& record : m_trace.Records()) EXPECT_EQ(record.file, "KwThreadManager.cpp");
}

TEST_F(KwThreadManagerTest, StopMyThreadsWithNoWorkerReturnsAfter50Ms) {
  m_manager.StopMyThreads();
  EXPECT_EQ(platform::Now(), 50u);
  EXPECT_TRUE(m_manager.m_bStop);
  EXPECT_EQ(m_trace.Lines(), std::vector<std::string>{"========> StopMyThreads (0 threads)...\n"});
}

TEST_F(KwThreadManagerTest, AWorkerStartedAfterTheStopEndsAtOnce) {
  m_manager.StopMyThreads();
  m_manager.StartThread(WorkerProc, &m_worker, THREAD_PRIORITY_NORMAL);
  Sleep(1);  // time moves on only once the worker has ended
  EXPECT_EQ(m_worker.passes, 0);
  EXPECT_EQ(m_manager.m_nRunning, 0);
}

TEST_F(KwThreadManagerTest, AThreadThatDoesNotStartIsNotCounted) {
  m_manager.StartThread(WorkerProc, &m_worker, 8);  // no such priority: the start fails
  EXPECT_EQ(m_manager.m_nRunning, 0);
  m_manager.StopMyThreads();
  EXPECT_EQ(platform::Now(), 50u) << "nothing to wait for";
}

TEST_F(KwThreadManagerTest, AForcedStopCountsOutEachTimeItIsAsked) {
  EXPECT_TRUE(m_manager.KeepRunning(false));
  EXPECT_FALSE(m_manager.KeepRunning(true));
  EXPECT_EQ(m_manager.m_nRunning, -1);
  EXPECT_FALSE(m_manager.KeepRunning(true));
  EXPECT_EQ(m_manager.m_nRunning, -2) << "a count below zero";
  m_manager.StopMyThreads();
  EXPECT_EQ(platform::Now(), 50u) << "also ends the wait";
  EXPECT_EQ(m_trace.Lines(), (std::vector<std::string>{"========> Stop...\n", "========> Stop...\n",
                                                       "========> StopMyThreads (-2 threads)...\n"}));
}

TEST_F(KwThreadManagerTest, EachManagerEmptiesTheThreadMap) {
  EXPECT_EQ(g_threadMap.GetHashTableSize(), 17u);
  g_threadMap.SetAt(1, _T("stale"));
  CKwThreadManager second;
  EXPECT_EQ(g_threadMap.GetCount(), 0);
  EXPECT_EQ(second.m_aEventHandles.GetSize(), 0);
  EXPECT_EQ(second.m_nRunning, 0);
  EXPECT_FALSE(second.m_bStop);
}

}  // namespace
