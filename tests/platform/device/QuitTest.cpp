#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "device/Quit.h"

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

TEST_F(QuitRequest, SigtermSigintAndSighupRaiseIt) {
  int calls = 0;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    std::raise(signal);
    EXPECT_EQ(CallsOnce(++calls), calls) << strsignal(signal);
  }
}

TEST_F(QuitRequest, FromTheRequestOnTheProgramIsQuittingUntilTheNextHandlerIsSet) {
  EXPECT_FALSE(platform::Quitting());
  platform::RequestQuitAndWait();
  EXPECT_TRUE(platform::Quitting());
  platform::SetQuitHandler([this] { Count(); });
  EXPECT_FALSE(platform::Quitting());
}

// The wakers run after the handler, for every request handed on and for no kept one.
TEST_F(QuitRequest, WakersRunAfterTheHandlerForEachRequestHandedOn) {
  // Wakers stay for the process: this one counts for this test only.
  static std::mutex s_mutex;
  static std::vector<std::string>* s_events = nullptr;
  static std::once_flag s_added;
  std::vector<std::string> events;
  {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_events = &events;
  }
  std::call_once(s_added, [] {
    platform::AddQuitWaker([] {
      std::lock_guard<std::mutex> lock(s_mutex);
      if (s_events) s_events->push_back(platform::Quitting() ? "woken, quitting" : "woken");
    });
  });
  platform::SetQuitHandler([] {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_events->push_back("handled");
  });
  platform::RequestQuitAndWait();
  platform::SetQuitHandler(nullptr);
  platform::RequestQuitAndWait();
  platform::SetQuitHandler([] {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_events->push_back("handled the kept one");
  });
  std::lock_guard<std::mutex> lock(s_mutex);
  EXPECT_EQ(events, (std::vector<std::string>{"handled", "woken, quitting", "handled the kept one",
                                              "woken, quitting"}));
  s_events = nullptr;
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

// A signal that came before the first handler, blocked by whoever started the process, is
// handed to that handler before SetQuitHandler returns.
TEST(QuitRequestBeforeAnyHandler, ABlockedSignalLeftPendingReachesTheFirstHandlerAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    EXPECT_EXIT(
        {
          sigset_t blocked;
          sigemptyset(&blocked);
          sigaddset(&blocked, signal);
          pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
          std::raise(signal);
          static std::atomic<bool> s_handled{false};
          platform::SetQuitHandler([] { s_handled = true; });
          std::_Exit(s_handled ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "")
        << strsignal(signal);
  }
}

// nohup's choice holds: a hang-up that was ignored before the first handler stays ignored.
TEST(QuitRequestBeforeAnyHandler, AnIgnoredHangUpStaysIgnored) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        static std::atomic<int> s_handled{0};
        platform::SetQuitHandler([] { ++s_handled; });
        std::raise(SIGHUP);
        std::raise(SIGTERM);
        // The SIGTERM's request is handed on after the SIGHUP would have been.
        platform::SetQuitHandler([] { ++s_handled; });
        std::_Exit(10 + s_handled);
      },
      ::testing::ExitedWithCode(11), "");
}

}  // namespace
