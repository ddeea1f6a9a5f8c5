#pragma once
// A thread that takes part in the clock from its start; joining it waits on the clock.
#include <functional>
#include <memory>
#include <thread>

namespace platform {

class RegisteredThread {
 public:
  explicit RegisteredThread(std::function<void()> body);
  ~RegisteredThread();  // joins
  RegisteredThread(const RegisteredThread&) = delete;
  RegisteredThread& operator=(const RegisteredThread&) = delete;

  void Join();

 private:
  struct State;
  std::shared_ptr<State> m_state;
  std::thread m_thread;
};

}  // namespace platform
