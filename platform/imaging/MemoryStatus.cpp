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
  const uint64_t limit = platform::PictureMemoryLimit();
  // Pictures decoded ahead are no lasting use: each is handed to the program, which lets go
  // of its bitmap once it is copied, or dropped; and they always leave room for one picture.
  const uint64_t all = platform::PictureMemoryHeld();
  const uint64_t held = std::min(all - std::min(all, platform::BytesDecodedAhead()), limit);
  status->dwLength = sizeof(MEMORYSTATUS);
  status->dwMemoryLoad = limit > 0 ? static_cast<DWORD>(held * 100 / limit) : 100;
  status->dwTotalPhys = AsDword(limit);
  status->dwAvailPhys = AsDword(limit - held);
  status->dwTotalPageFile = 0;
  status->dwAvailPageFile = 0;
  status->dwTotalVirtual = status->dwTotalPhys;
  status->dwAvailVirtual = status->dwAvailPhys;
}
