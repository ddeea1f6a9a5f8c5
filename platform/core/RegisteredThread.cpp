#include "core/RegisteredThread.h"

#include "core/Clock.h"

namespace platform {

struct RegisteredThread::State {
  std::mutex mutex;
  WaitQueue queue;
  bool finished = false;
};

RegisteredThread::RegisteredThread(std::function<void()> body) : m_state(std::make_shared<State>()) {
  RegisterThreadInAdvance();
  m_thread = std::thread([state = m_state, body = std::move(body)] {
    AdoptRegistration();
    body();
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->finished = true;
      Notify(state->queue);
    }
    UnregisterCurrentThread();
  });
}

RegisteredThread::~RegisteredThread() { Join(); }

void RegisteredThread::Join() {
  if (!m_thread.joinable()) return;
  {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    WaitUntil(lock, m_state->queue, kForever, [this] { return m_state->finished; });
  }
  m_thread.join();
}

}  // namespace platform
