#include "mfc/ExitReport.h"

#include "afxtrace.h"
#include "mfc/LiveObjects.h"
#include "user/LiveCounts.h"
#include "wintypes.h"

namespace platform {

#ifdef _DEBUG
void ReportWhatIsLeft() {
  for (const LiveWindow& window : LiveWindows()) {
    if (window.shellPart) {
      TRACE(_T("Left at exit, the shell's own: the window of class '%s' titled '%s'\n"),
            window.className.c_str(), window.title.c_str());
      continue;
    }
    TRACE(_T("Left at exit: the window of class '%s' titled '%s'\n"), window.className.c_str(),
          window.title.c_str());
  }
  long long left = 0;
  for (const LiveObjectCount& count : CountLiveObjects()) {
    TRACE(_T("Left at exit: %lld %s\n"), count.alive, count.what);
    left += count.alive;
  }
  if (left == 0)
    TRACE(_T("Nothing of the program is left at exit\n"));
  else
    TRACE(_T("The program left %lld objects alive at exit\n"), left);
}
#else
void ReportWhatIsLeft() {}
#endif

}  // namespace platform
