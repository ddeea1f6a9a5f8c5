#include "mfc/MainWindow.h"

#include <atomic>
#include <mutex>

#include "afxwin.h"
#include "core/Modules.h"

namespace platform {
namespace {

std::mutex s_mutex;
std::atomic<CWnd*> s_mainWindow{nullptr};
std::atomic<HWND> s_mainWindowHandle{NULL};

}  // namespace

void SetMainWindow(CWnd* window) {
  std::lock_guard<std::mutex> lock(s_mutex);
  s_mainWindow = window;
  s_mainWindowHandle = window ? window->m_hWnd : NULL;
}

HWND MainWindowHandle() { return s_mainWindowHandle; }

MainWindowSlot& MainWindowSlot::operator=(CWnd* pWnd) {
  SetMainWindow(pWnd);
  return *this;
}

MainWindowSlot::operator CWnd*() const { return s_mainWindow; }

CWnd* MainWindowSlot::operator->() const { return s_mainWindow; }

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
