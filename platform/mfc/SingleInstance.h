#pragma once
// One running instance of an application per user and application folder, as on the
// handheld: a second start tells the running instance to bring its main window to the front
// and ends. The claim is a listening Unix-domain socket in the abstract namespace, named by
// the user and a hash of the application folder's canonical path and the application's name:
// the environment does not come into it, it is no file (so nothing is left behind however the
// instance ends), and the notification goes over it. Nothing leaves the machine and no shell
// is involved.
#include <memory>
#include <string>
#include <thread>

namespace platform {

class SingleInstance {
 public:
  // The application's claim, held until the object goes. nullptr when another instance of the
  // same user holds it: that instance has been asked to bring its main window to the front
  // (and has done so when it answers within a second or two). When the claim cannot be made
  // (no socket, its name held by another user or by something that does not answer), the
  // application runs without it and says why on standard error.
  static std::unique_ptr<SingleInstance> Claim(const std::u16string& appName);
  // Stops answering: a second start from now on waits for its answer in vain and ends. The
  // claim stays held. The application calls it when its message loop has ended, before the
  // device closes, so that no answer reaches for a device that is going.
  void StopAnswering();
  // Stops answering and gives the claim up.
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

 private:
  SingleInstance() = default;
  // Answers each request of the same user: the main window comes to the front, on the
  // device's screen too, then the answer goes back.
  void Listen();

  int m_listenFd = -1;
  int m_wakeFds[2] = {-1, -1};
  std::thread m_listener;
};

}  // namespace platform
