#pragma once
// One running instance of an application per user and application folder, as on the
// handheld: a second start tells the running instance to bring its main window to the front
// and ends. The lock is a file lock (released by the system when the process ends, however
// it ends) in the user's runtime folder, keyed by a hash of the application folder's
// canonical path and the application's name; the notification goes over a Unix-domain socket
// beside it. Nothing leaves the machine and no shell is involved.
#include <memory>
#include <string>
#include <thread>

namespace platform {

class SingleInstance {
 public:
  // The application's lock, held until the object goes. nullptr when another instance holds
  // it: that instance has been asked to bring its main window to the front (and has done so
  // when it answers within a second or two). When no lock can be had (no private runtime
  // folder, no lock file), the application runs unguarded and the reason is traced.
  static std::unique_ptr<SingleInstance> Claim(const std::u16string& appName);
  // Stops answering: a second start from now on waits for its answer in vain and ends. The
  // lock stays held. The application calls it when its message loop has ended, before the
  // device closes, so that no answer reaches for a device that is going.
  void StopAnswering();
  // Stops answering, removes the socket and releases the lock.
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

 private:
  SingleInstance() = default;
  // Answers each request: the main window comes to the front, on the device's screen too,
  // then the answer goes back.
  void Listen();

  int m_lockFd = -1;
  int m_listenFd = -1;
  int m_wakeFds[2] = {-1, -1};
  std::string m_socketPath;
  std::thread m_listener;
};

}  // namespace platform
