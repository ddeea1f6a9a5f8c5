#include <memory>

#include "afxres.h"
#include "afxwin.h"
#include "mfc/SingleInstance.h"

namespace {

// The executable's file name without its folder and extension.
CString ExecutableName() {
  WCHAR path[1024] = {0};
  GetModuleFileNameW(NULL, path, 1024);
  CString name(path);
  name = name.Mid(name.ReverseFind(u'\\') + 1);
  const int dot = name.ReverseFind(u'.');
  return dot > 0 ? name.Left(dot) : name;
}

}  // namespace

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
  CWinApp* pApp = AfxGetApp();
  if (!pApp) {
    TRACE(_T("The program has no application object\n"));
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

  const std::unique_ptr<platform::SingleInstance> instance =
      platform::SingleInstance::Claim(pApp->m_pszAppName);
  if (!instance) return 0;

  if (!pApp->InitInstance()) {
    if (CWnd* pMainWnd = pApp->m_pMainWnd) pMainWnd->DestroyWindow();
    pApp->ExitInstance();
    return 1;
  }
  return pApp->Run();
}
