#include <unistd.h>

#include <climits>
#include <string>

#include "core/Modules.h"
#include "core/Paths.h"
#include "winbase.h"

// Only the executable has a file: the layer's own modules live inside it.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  if (module && module != platform::ExecutableModule()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  char host[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", host, sizeof host);
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof host)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  const std::u16string path = platform::DevicePathFromHost(std::string(host, length));
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const DWORD copied = path.size() < size ? static_cast<DWORD>(path.size()) : size - 1;
  path.copy(buffer, copied);
  buffer[copied] = 0;
  if (copied < path.size()) SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return copied;
}
