#include "core/Cores.h"

#include <sched.h>

namespace platform {

int UsableCores() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof(cpus), &cpus) != 0) return 1;
  const int cores = CPU_COUNT(&cpus);
  return cores > 0 ? cores : 1;
}

}  // namespace platform
