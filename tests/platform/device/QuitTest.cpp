#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>

#include "device/Device.h"

namespace {

// Counts the handler's calls; the handler runs on the layer's own thread.
class QuitRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A request that an earlier test left kept goes to a handler of no interest first.
    platform::SetQuitHandler([] {});
    platform::RequestQuitAndWait();
    platform::SetQuitHandler([this] { Count(); });
  }
  void TearDown() override { platform::SetQuitHandler(nullptr); }

  void Count() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_calls;
    m_called.notify_all();
  }
  // The calls once there are at least count of them, or after ten seconds.
  int CallsOnce(int count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_called.wait_for(lock, std::chrono::seconds(10), [&] { return m_calls >= count; });
    return m_calls;
  }
  int Calls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
  }

  std::mutex m_mutex;
  std::condition_variable m_called;
  int m_calls = 0;
};

TEST_F(QuitRequest, ReachesTheHandlerBeforeRequestQuitAndWaitReturns) {
  platform::RequestQuitAndWait();
  EXPECT_EQ(Calls(), 1);
  platform::RequestQuitAndWait();
  EXPECT_EQ(Calls(), 2);
}

TEST_F(QuitRequest, RaisedFromAnywhereItReachesTheHandler) {
  platform::RequestQuit();
  EXPECT_EQ(CallsOnce(1), 1);
}

TEST_F(QuitRequest, SigtermAndSigintRaiseIt) {
  std::raise(SIGTERM);
  EXPECT_EQ(CallsOnce(1), 1);
  std::raise(SIGINT);
  EXPECT_EQ(CallsOnce(2), 2);
}

TEST_F(QuitRequest, ARequestWithoutAHandlerIsKeptForTheNextOne) {
  platform::SetQuitHandler(nullptr);
  platform::RequestQuitAndWait();
  EXPECT_EQ(Calls(), 0);
  platform::SetQuitHandler([this] { Count(); });
  EXPECT_EQ(CallsOnce(1), 1);
  platform::RequestQuitAndWait();
  EXPECT_EQ(Calls(), 2) << "kept once, not for ever";
}

TEST(QuitRequestBeforeAnyHandler, SigtermKeepsItsDefaultAction) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::raise(SIGTERM), ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
