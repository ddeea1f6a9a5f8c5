#include "imaging/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "core/Paths.h"
#include "imaging/PictureLimits.h"

namespace platform {

bool ReadPictureFile(const std::u16string& devicePath, PictureBytes* bytes) {
  const std::string hostPath = MapPath(devicePath);
  const int file = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  struct stat status {};
  bool ok = fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
            static_cast<uint64_t>(status.st_size) <= kMaxPictureFileBytes;
  if (ok) {
    bytes->size = static_cast<size_t>(status.st_size);
    bytes->data.reset(new (std::nothrow) uint8_t[bytes->size]);
    ok = bytes->data != nullptr;
    size_t done = 0;
    while (ok && done < bytes->size) {
      const ssize_t got = read(file, bytes->data.get() + done, bytes->size - done);
      if (got > 0) {
        done += static_cast<size_t>(got);
      } else {
        ok = got < 0 && errno == EINTR;
      }
    }
  }
  close(file);
  return ok;
}

}  // namespace platform
