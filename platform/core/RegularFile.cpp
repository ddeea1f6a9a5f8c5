#include "core/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int OpenRegularFile(const std::string& hostPath, struct stat* info) {
  // No terminal that stands in the file's place becomes the program's controlling one.
  const int descriptor = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    const int error = errno;
    close(descriptor);
    errno = error;
    return -1;
  }
  if (!S_ISREG(status.st_mode)) {
    close(descriptor);
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  // Reads of a regular file never wait on a writer; blocking mode is what every reader of
  // the descriptor expects.
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  if (info != nullptr) *info = status;
  return descriptor;
}

bool FileStamp::operator==(const FileStamp& other) const {
  return hostPath == other.hostPath && size == other.size &&
         modifiedSeconds == other.modifiedSeconds &&
         modifiedNanoseconds == other.modifiedNanoseconds;
}

bool StampRegularFile(const std::string& hostPath, FileStamp* stamp) {
  struct stat status {};
  if (stat(hostPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  stamp->hostPath = hostPath;
  stamp->size = static_cast<uint64_t>(status.st_size);
  stamp->modifiedSeconds = status.st_mtim.tv_sec;
  stamp->modifiedNanoseconds = status.st_mtim.tv_nsec;
  return true;
}

bool ReadFileAt(int descriptor, uint64_t offset, void* into, size_t bytes) {
  size_t done = 0;
  while (done < bytes) {
    const ssize_t got = pread(descriptor, static_cast<char*>(into) + done, bytes - done,
                              static_cast<off_t>(offset + done));
    if (got > 0) {
      done += static_cast<size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace platform
