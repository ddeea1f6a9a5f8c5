// The single-instance tests' application: a main frame with a window of its own in front of
// it. It writes "ready" on standard output once it runs and "front" whenever the frame comes
// to the front again; the line "close" on standard input closes the frame.
#include <afxwin.h>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

class ReportingFrame : public CFrameWnd {
 protected:
  afx_msg LRESULT OnActivateMessage(WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) != WA_INACTIVE && m_ready) Say("front");
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 public:
  bool m_ready = false;
};

BEGIN_MESSAGE_MAP(ReportingFrame, CFrameWnd)
ON_MESSAGE(WM_ACTIVATE, &ReportingFrame::OnActivateMessage)
END_MESSAGE_MAP()

class SingleInstanceApp : public CWinApp {
 public:
  SingleInstanceApp() : CWinApp(_T("SingleInstanceTest")) {}

  BOOL InitInstance() override {
    auto* frame = new ReportingFrame;
    if (!frame->Create(NULL, _T("Single"))) return FALSE;
    m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    m_cover = new CFrameWnd;
    if (!m_cover->Create(NULL, _T("Cover"))) return FALSE;
    m_cover->ShowWindow(SW_SHOW);
    frame->m_ready = true;
    const HWND window = frame->m_hWnd;
    std::thread([window] {
      char line[64];
      while (std::fgets(line, sizeof line, stdin))
        if (std::strncmp(line, "close", 5) == 0) ::PostMessageW(window, WM_CLOSE, 0, 0);
    }).detach();
    Say("ready");
    return TRUE;
  }

  int ExitInstance() override {
    m_cover->DestroyWindow();
    return CWinApp::ExitInstance();
  }

 private:
  CFrameWnd* m_cover = nullptr;
};

SingleInstanceApp theApp;

}  // namespace
