#include "Vandrel.h"

#include <DeviceResolutionAware.h>
#include <afxres.h>
#include <aygshell.h>

#include <new>

#include "KwAngles.h"
#include "MainFrm.h"
#include "VandrelDoc.h"
#include "VandrelView.h"

BEGIN_MESSAGE_MAP(CVandrelApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, &CVandrelApp::OnAppAbout)
ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CVandrelApp::CVandrelApp() : CWinApp() {}

CVandrelApp::~CVandrelApp() {}

CVandrelApp theApp;

BOOL CVandrelApp::InitInstance() {
  SHInitExtraControls();
  SetRegistryKey(_T("Local AppWizard-Generated Applications"));

  CSingleDocTemplate* pDocTemplate =
      new (std::nothrow) CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CVandrelDoc), RUNTIME_CLASS(CMainFrame),
                             RUNTIME_CLASS(CVandrelView));
  if (!pDocTemplate) return FALSE;
  AddDocTemplate(pDocTemplate);

  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  if (!ProcessShellCommand(cmdInfo)) return FALSE;

  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

void CVandrelApp::OnAppAbout() {
  CAboutDlg aboutDlg;
  aboutDlg.DoModal();
}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX, NULL) {}

CAboutDlg::~CAboutDlg() {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

void CAboutDlg::OnSize(UINT, int, int) {
  if (!AfxIsDRAEnabled()) return;
  const bool bPortrait = GetSystemMetrics(SM_CYSCREEN) > GetSystemMetrics(SM_CXSCREEN);
  DRA::RelayoutDialog(AfxGetResourceHandle(), m_hWnd,
                      MAKEINTRESOURCE(bPortrait ? IDD_ABOUTBOX : IDD_ABOUTBOX_WIDE));
}
