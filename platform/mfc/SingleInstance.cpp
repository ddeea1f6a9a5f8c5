#include "mfc/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "afxtrace.h"
#include "core/Utf.h"
#include "device/Device.h"
#include "mfc/MainWindow.h"
#include "winuser.h"

namespace platform {
namespace {

constexpr char kRequest = 'F';  // bring the main window to the front
constexpr int kRequestWaitMs = 1000;
constexpr int kAnswerWaitMs = 2000;

// FNV-1a, 64 bits: the key's folder path never goes into a file name as it is.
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

// A folder only this user can use: it is a folder (not a link), the user owns it, and no one
// else has any access.
bool IsPrivateFolder(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

// The user's runtime folder, else a private folder of the user's own in the temporary folder.
std::optional<std::string> RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime)) return std::string(runtime);
  const char* temporary = std::getenv("TMPDIR");
  const std::string base = temporary && temporary[0] == '/' ? temporary : "/tmp";
  const std::string folder = base + "/vandrel-" + std::to_string(geteuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  if (!IsPrivateFolder(folder)) return std::nullopt;
  return folder;
}

bool SocketAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool WaitReadable(int fd, int milliseconds) {
  pollfd entry{fd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&entry, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// Asks the instance that listens there to come to the front and waits for its answer.
void AskToComeToFront(const std::string& socketPath) {
  sockaddr_un address;
  if (!SocketAddress(socketPath, &address)) return;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // A refused connection: the other instance is still starting, and it comes to the front by
  // itself when its window shows.
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      send(fd, &kRequest, 1, MSG_NOSIGNAL) == 1 && WaitReadable(fd, kAnswerWaitMs)) {
    char answer;
    [[maybe_unused]] const ssize_t read = recv(fd, &answer, 1, 0);
  }
  close(fd);
}

}  // namespace

std::unique_ptr<SingleInstance> SingleInstance::Claim(const std::u16string& appName) {
  std::unique_ptr<SingleInstance> instance(new SingleInstance);
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe", error);
  const std::optional<std::string> folder = RuntimeFolder();
  if (error || !folder) {
    TRACE(_T("No private runtime folder: the application runs without its single-instance lock\n"));
    return instance;
  }
  const std::string key = Hash(executable.parent_path().string() + '\n' + Utf16ToUtf8(appName));
  const std::string base = *folder + "/vandrel-" + key;

  instance->m_lockFd =
      open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (instance->m_lockFd < 0) {
    TRACE(_T("The single-instance lock cannot be made: the application runs without it\n"));
    return instance;
  }
  int locked;
  do {
    locked = flock(instance->m_lockFd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  instance->m_socketPath = base + ".sock";
  if (locked != 0) {
    if (errno != EWOULDBLOCK) {
      TRACE(_T("The single-instance lock cannot be taken: the application runs without it\n"));
      return instance;
    }
    AskToComeToFront(instance->m_socketPath);
    return nullptr;
  }

  // The lock is ours: a socket left by an instance that crashed can go.
  unlink(instance->m_socketPath.c_str());
  sockaddr_un address;
  const int listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd < 0 || !SocketAddress(instance->m_socketPath, &address) ||
      bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd, 4) != 0 || pipe2(instance->m_wakeFds, O_CLOEXEC) != 0) {
    if (listenFd >= 0) close(listenFd);
    TRACE(_T("A second start cannot reach this instance: it only ends\n"));
    instance->m_socketPath.clear();
    return instance;
  }
  instance->m_listenFd = listenFd;
  instance->m_listener = std::thread([raw = instance.get()] { raw->Listen(); });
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
  if (m_listenFd >= 0) unlink(m_socketPath.c_str());
  if (m_lockFd >= 0) close(m_lockFd);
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
    if (WaitReadable(client, kRequestWaitMs) && recv(client, &request, 1, 0) == 1 &&
        request == kRequest) {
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
