#include "imaging/PictureMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "imaging/PictureLimits.h"

namespace platform {
namespace {

std::atomic<uint64_t> s_limit{0};  // 0: the machine's share
std::atomic<uint64_t> s_held{0};

}  // namespace

uint64_t MachineMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageBytes = sysconf(_SC_PAGESIZE);
  uint64_t bytes = pages > 0 && pageBytes > 0
                       ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageBytes)
                       : UINT64_MAX;
  rlimit addressSpace{};
  if (getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY) {
    bytes = std::min<uint64_t>(bytes, addressSpace.rlim_cur);
  }
  return bytes;
}

uint64_t PictureMemoryLimit() {
  const uint64_t set = s_limit.load();
  if (set != 0) return set;
  static const uint64_t share = MachineMemoryBytes() / kPictureMemoryShareOfMachine;
  return share;
}

void SetPictureMemoryLimit(uint64_t bytes) { s_limit.store(bytes); }

uint64_t PictureMemoryHeld() { return s_held.load(); }

bool TakePictureMemory(uint64_t bytes) {
  const uint64_t limit = PictureMemoryLimit();
  uint64_t held = s_held.load();
  do {
    if (bytes > limit || held > limit - bytes) return false;
  } while (!s_held.compare_exchange_weak(held, held + bytes));
  return true;
}

void GivePictureMemory(uint64_t bytes) { s_held.fetch_sub(bytes); }

}  // namespace platform
