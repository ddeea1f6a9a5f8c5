// GlobalMemoryStatus: the memory the program's pictures may hold, from PictureMemory.h.
#include <algorithm>
#include <cstdint>

#include "imaging/DecodeAhead.h"
#include "imaging/PictureMemory.h"
#include "winbase.h"

namespace {

DWORD AsDword(uint64_t bytes) { return static_cast<DWORD>(std::min<uint64_t>(bytes, 0xFFFFFFFFu)); }

}  // namespace

void GlobalMemoryStatus(LPMEMORYSTATUS status) {
  if (status == nullptr) return;
  // Pictures decoded ahead that nobody asked for are no memory in use: they go first.
  platform::StopDecodingAhead();
  const uint64_t limit = platform::PictureMemoryLimit();
  const uint64_t held = std::min(platform::PictureMemoryHeld(), limit);
  status->dwLength = sizeof(MEMORYSTATUS);
  status->dwMemoryLoad = limit > 0 ? static_cast<DWORD>(held * 100 / limit) : 100;
  status->dwTotalPhys = AsDword(limit);
  status->dwAvailPhys = AsDword(limit - held);
  status->dwTotalPageFile = 0;
  status->dwAvailPageFile = 0;
  status->dwTotalVirtual = status->dwTotalPhys;
  status->dwAvailVirtual = status->dwAvailPhys;
}
