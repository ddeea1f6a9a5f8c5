#include "afxres.h"
#include "afxwin.h"
#include "core/CommandLine.h"

namespace {

CWinApp* s_pApp = nullptr;

}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp* AfxGetApp() { return s_pApp; }

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

CWinApp::CWinApp(LPCTSTR lpszAppName) {
  ASSERT(!s_pApp);
  s_pApp = this;
  if (lpszAppName) {
    m_strAppName = lpszAppName;
    m_pszAppName = m_strAppName;
  }
}

CWinApp::~CWinApp() {
  for (CDocTemplate* pTemplate : m_templates) delete pTemplate;
  if (s_pApp == this) s_pApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

void CWinApp::SetRegistryKey(LPCTSTR) {}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_templates.push_back(pTemplate); }

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  const std::vector<std::u16string> arguments =
      platform::SplitArguments(m_lpCmdLine ? m_lpCmdLine : u"");
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::u16string& argument = arguments[i];
    const bool flag = !argument.empty() && (argument[0] == u'/' || argument[0] == u'-');
    rCmdInfo.ParseParam(argument.c_str() + (flag ? 1 : 0), flag, i + 1 == arguments.size());
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, NULL, NULL)) OnFileNew();
      return AfxGetMainWnd() != NULL;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(rCmdInfo.m_strFileName) != NULL;
    case CCommandLineInfo::FileNothing:
      return TRUE;
  }
  return FALSE;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
  return m_templates.empty() ? NULL : m_templates.front()->OpenDocumentFile(lpszFileName);
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  for (CDocTemplate* pTemplate : m_templates) pTemplate->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew() {
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(NULL);
}

void CWinApp::OnFileOpen() {}

void CCommandLineInfo::ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL) {
  if (bFlag || m_nShellCommand == FileOpen) return;
  m_strFileName = pszParam;
  m_nShellCommand = FileOpen;
}
