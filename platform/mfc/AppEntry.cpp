#include <atomic>
#include <memory>

#include "afxres.h"
#include "afxwin.h"
#include "device/Backends.h"
#include "device/CountsSource.h"
#include "device/Quit.h"
#include "mfc/ExitReport.h"
#include "mfc/LiveObjects.h"
#include "mfc/MainWindow.h"
#include "mfc/SingleInstance.h"

namespace {

// A quit was requested (the quit handler ran) since the entry began.
std::atomic<bool> s_quitRequested{false};

// The executable's file name without its folder and extension.
CString ExecutableName() {
  WCHAR path[1024] = {0};
  GetModuleFileNameW(NULL, path, 1024);
  CString name(path);
  name = name.Mid(name.ReverseFind(u'\\') + 1);
  const int dot = name.ReverseFind(u'.');
  return dot > 0 ? name.Left(dot) : name;
}

// Asks the main window, once there is one, to close.
void CloseMainWindow() {
  if (const HWND window = platform::MainWindowHandle()) PostMessageW(window, WM_CLOSE, 0, 0);
}

}  // namespace

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
  // First of all: from here on SIGTERM, SIGINT and SIGHUP end the program through the same
  // teardown as a close (they close the main window), however early they come. A request that
  // comes before there is a main window is kept for it; one that came before this point (a
  // signal left pending) has reached the handler when it is set, and the program ends at once:
  // it has nothing to close yet.
  s_quitRequested = false;
  platform::SetQuitHandler([] {
    s_quitRequested = true;
    CloseMainWindow();
  });
  if (s_quitRequested) {
    platform::SetQuitHandler(nullptr);
    return 0;
  }

  CWinApp* pApp = AfxGetApp();
  if (!pApp) {
    TRACE(_T("The program has no application object\n"));
    platform::SetQuitHandler(nullptr);
    return 1;
  }
  pApp->m_hInstance = hInstance;
  pApp->m_strCmdLine = lpCmdLine ? lpCmdLine : u"";
  pApp->m_lpCmdLine = pApp->m_strCmdLine.GetBuffer();
  pApp->m_nCmdShow = nCmdShow;
  if (!pApp->m_pszAppName) {
    if (!pApp->m_strAppName.LoadString(AFX_IDS_APP_TITLE)) pApp->m_strAppName = ExecutableName();
    pApp->m_pszAppName = pApp->m_strAppName;
  }

  // Before the device: a second start ends at once, whether or not a screen could be opened.
  const std::unique_ptr<platform::SingleInstance> instance =
      platform::SingleInstance::Claim(pApp->m_pszAppName);
  if (!instance || s_quitRequested) {
    platform::SetQuitHandler(nullptr);
    return 0;
  }

  // What an input script's counts command writes, in every build; set before the device
  // starts the script.
  platform::SetCountsSource(platform::LiveCountsLine);
  // The thread that opens the device is its window thread: this one, before the program
  // starts threads of its own (the layer's quit thread opens none).
  platform::GetDevice();

  int exitCode = 1;
  if (pApp->InitInstance()) {
    if (s_quitRequested) CloseMainWindow();
    exitCode = pApp->Run();
  } else {
    if (CWnd* pMainWnd = pApp->m_pMainWnd) pMainWnd->DestroyWindow();
    pApp->ExitInstance();
  }

  platform::SetQuitHandler(nullptr);
  instance->StopAnswering();
  // Stops the input script and closes its windows before the last count.
  platform::SetDevice(nullptr);
  platform::SetCountsSource(nullptr);
  if (exitCode == 0) platform::ReportWhatIsLeft();
  return exitCode;
}
