#include "core/LockRules.h"

#include "core/Trace.h"

namespace platform {
namespace {

thread_local int t_noWaitLocks = 0;

}  // namespace

void EnterNoWaitLock() { ++t_noWaitLocks; }
void LeaveNoWaitLock() { --t_noWaitLocks; }
bool HoldsNoWaitLock() { return t_noWaitLocks > 0; }

bool MayWaitOrCallOut(const char* what, const char* file, int line) {
#ifdef _DEBUG
  if (t_noWaitLocks > 0) {
    ReportAssertion(file, line, what);
    return false;
  }
#else
  static_cast<void>(what);
  static_cast<void>(file);
  static_cast<void>(line);
#endif
  return true;
}

}  // namespace platform
