// The quit request. A signal handler may do next to nothing, so RequestQuit only counts the
// request and writes a byte into a pipe; a watcher thread reads the pipe and calls the
// handler, then the wakers, in ordinary code.
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "device/Quit.h"

namespace platform {
namespace {

// The signals that ask the program to end: systemctl stop and kill (SIGTERM), Ctrl+C (SIGINT),
// the terminal or the session going away (SIGHUP).
constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

struct QuitState {
  std::mutex mutex;
  std::condition_variable handed;
  std::function<void()> handler;
  std::vector<std::function<void()>> wakers;
  std::thread::id watcher;
  bool watching = false;
  bool handing = false;   // the watcher runs the handler and the wakers
  bool kept = false;      // a request came while no handler was set
  uint64_t handedOn = 0;  // requests up to this one have been handed on or kept
};

// Never destroyed: a signal may come while the process exits.
QuitState& State() {
  static QuitState* const s_state = new QuitState;
  return *s_state;
}

std::atomic<uint64_t> s_raised{0};
std::atomic<bool> s_quitting{false};
std::atomic<int> s_writeEnd{-1};
int s_readEnd = -1;
std::once_flag s_pipeMade;

static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "RequestQuit runs in signal handlers");

// Made in ordinary code before any signal handler can use it.
void MakePipe() {
  std::call_once(s_pipeMade, [] {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    // A full pipe holds requests enough: the write may fail then.
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    s_readEnd = ends[0];
    s_writeEnd = ends[1];
  });
}

void Nudge() {
  const int fd = s_writeEnd.load();
  const char byte = 1;
  if (fd >= 0) (void)!write(fd, &byte, 1);
}

void OnSignal(int) {
  const int saved = errno;
  RequestQuit();
  errno = saved;
}

// Takes over the quit signals and lets them through to this thread (and to the threads it
// starts from now on), also when the starter left them blocked: a signal that came before
// this point is handed on now. A hang-up that the starter ignores (nohup) stays ignored.
void TakeOverSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigset_t quitSignals;
  sigemptyset(&quitSignals);
  for (int signal : kQuitSignals) {
    struct sigaction before {};
    if (signal == SIGHUP && sigaction(signal, nullptr, &before) == 0 &&
        before.sa_handler == SIG_IGN)
      continue;
    sigaction(signal, &action, nullptr);
    sigaddset(&quitSignals, signal);
  }
  pthread_sigmask(SIG_UNBLOCK, &quitSignals, nullptr);
}

void Watch() {
  QuitState& state = State();
  char bytes[64];
  for (;;) {
    if (read(s_readEnd, bytes, sizeof bytes) <= 0 && errno != EINTR) return;
    std::unique_lock<std::mutex> lock(state.mutex);
    const uint64_t raised = s_raised.load();
    if (raised == state.handedOn && !state.kept) continue;
    if (std::function<void()> handler = state.handler) {
      state.kept = false;
      state.handing = true;
      const std::vector<std::function<void()>> wakers = state.wakers;
      lock.unlock();
      s_quitting = true;
      handler();
      for (const std::function<void()>& wake : wakers) wake();
      lock.lock();
      state.handing = false;
    } else {
      state.kept = true;
    }
    state.handedOn = std::max(state.handedOn, raised);
    state.handed.notify_all();
  }
}

}  // namespace

void RequestQuit() {
  s_raised.fetch_add(1);
  Nudge();
}

void RequestQuitAndWait() {
  MakePipe();
  QuitState& state = State();
  std::unique_lock<std::mutex> lock(state.mutex);
  const uint64_t mine = s_raised.fetch_add(1) + 1;
  Nudge();
  // Without a watcher the request stays in the pipe for the first handler.
  state.handed.wait(lock, [&] { return !state.watching || state.handedOn >= mine; });
}

bool Quitting() { return s_quitting.load(); }

void AddQuitWaker(std::function<void()> wake) {
  QuitState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.wakers.push_back(std::move(wake));
}

void SetQuitHandler(std::function<void()> handler) {
  MakePipe();
  QuitState& state = State();
  std::unique_lock<std::mutex> lock(state.mutex);
  // A handler that replaces itself cannot wait for its own return.
  const bool waits = std::this_thread::get_id() != state.watcher;
  if (waits) state.handed.wait(lock, [&] { return !state.handing; });
  state.handler = std::move(handler);
  s_quitting = false;
  if (!state.handler || s_readEnd < 0) return;
  if (!state.watching) {
    state.watching = true;
    std::thread watcher(Watch);
    state.watcher = watcher.get_id();
    watcher.detach();
    TakeOverSignals();
  }
  // The watcher looks again: a request may be kept, raised before the pipe was there, or pending
  // until the signals were let through. It has reached this handler when the call returns.
  const uint64_t raised = s_raised.load();
  Nudge();
  if (waits) {
    state.handed.wait(lock,
                      [&] { return (state.handedOn >= raised && !state.kept) || !state.handler; });
  }
}

}  // namespace platform
