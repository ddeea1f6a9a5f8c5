#include "mfc/ExitReport.h"

#include "afxtrace.h"
#include "ddraw/DirectDrawCounts.h"
#include "gdi/GdiAccounting.h"
#include "imaging/ComObject.h"
#include "mfc/LiveThreads.h"
#include "user/LiveCounts.h"

namespace platform {

#ifdef _DEBUG
void ReportWhatIsLeft() {
  int windows = 0;
  for (const LiveWindow& window : LiveWindows()) {
    if (window.shellPart) {
      TRACE(_T("Left at exit, the shell's own: the window of class '%s' titled '%s'\n"),
            window.className.c_str(), window.title.c_str());
      continue;
    }
    ++windows;
    TRACE(_T("Left at exit: the window of class '%s' titled '%s'\n"), window.className.c_str(),
          window.title.c_str());
  }
  const GdiCounts gdi = GetGdiCounts();
  const struct {
    const char16_t* what;
    long long alive;
  } counts[] = {
      {u"windows", windows},
      {u"pens", gdi.pens.Alive()},
      {u"brushes", gdi.brushes.Alive()},
      {u"fonts", gdi.fonts.Alive()},
      {u"memory DCs", gdi.dcs.Alive()},
      {u"DirectDraw objects", LiveDirectDrawCount()},
      {u"surfaces", LiveSurfaceCount()},
      {u"COM objects", LiveComObjectCount()},
      {u"timers", LiveTimerCount()},
      {u"hooks", LiveHookCount()},
      {u"hot keys", LiveHotKeyCount()},
      {u"threads", LiveThreadCount()},
  };
  long long left = 0;
  for (const auto& count : counts) {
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
