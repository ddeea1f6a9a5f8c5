#include "mfc/MainWindow.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "afxwin.h"
#include "core/Modules.h"
#include "device/Backends.h"
#include "device/Device.h"
#include "user/Icons.h"

namespace platform {
namespace {

std::mutex s_mutex;
std::atomic<CWnd*> s_mainWindow{nullptr};
std::atomic<HWND> s_mainWindowHandle{NULL};

// The device's window shows the main window's title and, for a frame, its icon.
void ShowOnDevice(CWnd* window) {
  CString title;
  window->GetWindowText(title);
  Device& device = GetDevice();
  device.SetTitle(title.Str());
  const auto* frame = dynamic_cast<const CFrameWnd*>(window);
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
  if (frame && IconPixels(frame->m_hIcon, &width, &height, &argb))
    device.SetIcon(width, height, argb);
}

}  // namespace

void SetMainWindow(CWnd* window) {
  {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_mainWindow = window;
    s_mainWindowHandle = window ? window->m_hWnd : NULL;
  }
  if (window) ShowOnDevice(window);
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
