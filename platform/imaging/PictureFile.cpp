#include "imaging/PictureFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "core/Paths.h"
#include "core/RegularFile.h"
#include "imaging/PictureLimits.h"

namespace platform {

bool ReadPictureFile(const std::u16string& devicePath, PictureBytes* bytes) {
  struct stat status {};
  const int file = OpenRegularFile(MapPath(devicePath), &status);
  if (file < 0) return false;
  bool ok = status.st_size > 0 && static_cast<uint64_t>(status.st_size) <= kMaxPictureFileBytes;
  if (ok) {
    bytes->size = static_cast<size_t>(status.st_size);
    bytes->data.reset(new (std::nothrow) uint8_t[bytes->size]);
    ok = bytes->data != nullptr && ReadFileAt(file, 0, bytes->data.get(), bytes->size);
  }
  close(file);
  return ok;
}

}  // namespace platform
