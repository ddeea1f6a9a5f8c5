#include "mfc/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "afxtrace.h"
#include "core/Utf.h"
#include "device/Backends.h"
#include "device/Device.h"
#include "mfc/MainWindow.h"
#include "winuser.h"

namespace platform {
namespace {

constexpr char kRequest = 'F';  // bring the main window to the front
constexpr int kRequestWaitMs = 1000;
constexpr int kAnswerWaitMs = 2000;
// An instance names its socket a moment before it listens on it, and one that ends gives the
// name up: a start that finds the name taken but nothing listening looks again, this often and
// this far apart, before it gives up on the claim.
constexpr int kClaimTries = 50;
constexpr auto kClaimRetry = std::chrono::milliseconds(10);

// FNV-1a, 64 bits: the key's folder path never goes into the socket's name as it is.
std::string Hash(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string hex(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) hex[i] = kDigits[hash & 0xF];
  return hex;
}

// The address of name in the abstract namespace (a leading zero byte, no file); its length.
socklen_t AbstractAddress(const std::string& name, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  std::memcpy(address->sun_path + 1, name.data(), name.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// The connected socket's other end belongs to this user.
bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

bool WaitReadable(int fd, int milliseconds) {
  pollfd entry{fd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&entry, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

void ReportNoClaim(const std::string& why) {
  std::fprintf(stderr,
               "%s: no single-instance claim (%s): a second start would run beside this one\n",
               program_invocation_short_name, why.c_str());
}

// Who holds a claim that is taken.
enum class Holder {
  ThisUser,   // asked to come to the front
  OtherUser,  // the name is another user's
  NotThere,   // nothing listens: it has not begun yet, or it has just ended
};

// Asks the instance that listens at address to come to the front and waits for its answer.
Holder AskToComeToFront(const sockaddr_un& address, socklen_t length) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Holder::NotThere;
  Holder holder = Holder::NotThere;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    holder = PeerIsThisUser(fd) ? Holder::ThisUser : Holder::OtherUser;
    if (holder == Holder::ThisUser && send(fd, &kRequest, 1, MSG_NOSIGNAL) == 1 &&
        WaitReadable(fd, kAnswerWaitMs)) {
      char answer;
      [[maybe_unused]] const ssize_t read = recv(fd, &answer, 1, 0);
    }
  }
  close(fd);
  return holder;
}

}  // namespace

std::unique_ptr<SingleInstance> SingleInstance::Claim(const std::u16string& appName) {
  std::unique_ptr<SingleInstance> instance(new SingleInstance);
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe", error);
  if (error) {
    ReportNoClaim("the application's folder is not known: " + error.message());
    return instance;
  }
  const std::string name = "vandrel-" + std::to_string(geteuid()) + "-" +
                           Hash(executable.parent_path().string() + '\n' + Utf16ToUtf8(appName));
  sockaddr_un address;
  const socklen_t length = AbstractAddress(name, &address);

  for (int attempt = 0; attempt < kClaimTries; ++attempt) {
    const int listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd < 0) {
      ReportNoClaim(std::string("no socket: ") + std::strerror(errno));
      return instance;
    }
    if (bind(listenFd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
      if (listen(listenFd, 4) != 0 || pipe2(instance->m_wakeFds, O_CLOEXEC) != 0) {
        ReportNoClaim(std::string("it cannot listen: ") + std::strerror(errno));
        close(listenFd);
        return instance;
      }
      instance->m_listenFd = listenFd;
      instance->m_listener = std::thread([raw = instance.get()] { raw->Listen(); });
      return instance;
    }
    const int bindError = errno;
    close(listenFd);
    if (bindError != EADDRINUSE) {
      ReportNoClaim(std::string("its name cannot be taken: ") + std::strerror(bindError));
      return instance;
    }
    switch (AskToComeToFront(address, length)) {
      case Holder::ThisUser:
        return nullptr;
      case Holder::OtherUser:
        ReportNoClaim("another user holds its name");
        return instance;
      case Holder::NotThere:
        std::this_thread::sleep_for(kClaimRetry);
        break;
    }
  }
  ReportNoClaim("its name is held by something that does not answer");
  return instance;
}

void SingleInstance::StopAnswering() {
  if (!m_listener.joinable()) return;
  const char stop = 0;
  [[maybe_unused]] const ssize_t written = write(m_wakeFds[1], &stop, 1);
  m_listener.join();
}

SingleInstance::~SingleInstance() {
  StopAnswering();
  for (int fd : {m_listenFd, m_wakeFds[0], m_wakeFds[1]})
    if (fd >= 0) close(fd);
}

void SingleInstance::Listen() {
  for (;;) {
    pollfd entries[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
    if (poll(entries, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (entries[1].revents) return;
    if (!(entries[0].revents & POLLIN)) continue;
    const int client = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    char request = 0;
    if (PeerIsThisUser(client) && WaitReadable(client, kRequestWaitMs) &&
        recv(client, &request, 1, 0) == 1 && request == kRequest) {
      if (const HWND window = MainWindowHandle()) {
        TRACE(_T("Another start of the application: its main window comes to the front\n"));
        SetForegroundWindow(window);
        GetDevice().Raise();
      }
      send(client, &kRequest, 1, MSG_NOSIGNAL);
    }
    close(client);
  }
}

}  // namespace platform
