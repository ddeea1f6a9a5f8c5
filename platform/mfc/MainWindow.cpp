#include "mfc/MainWindow.h"

#include <atomic>

#include "afxwin.h"
#include "core/Modules.h"

namespace platform {
namespace {
std::atomic<CWnd*> s_mainWindow{nullptr};
}  // namespace

void SetMainWindow(CWnd* window) { s_mainWindow = window; }

}  // namespace platform

CWnd* AfxGetMainWnd() { return platform::s_mainWindow; }

HINSTANCE AfxGetInstanceHandle() { return platform::ExecutableModule(); }

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
  CWnd* pMainWnd = AfxGetMainWnd();
  CString strCaption;
  if (pMainWnd) pMainWnd->GetWindowText(strCaption);
  return ::MessageBoxW(pMainWnd ? pMainWnd->m_hWnd : NULL, lpszText,
                       strCaption.IsEmpty() ? NULL : strCaption.GetString(), nType);
}
