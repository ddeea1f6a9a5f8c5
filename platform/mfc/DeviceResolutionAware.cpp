#include "DeviceResolutionAware.h"

#include <atomic>

#include "afxdlg.h"

#include "mfc/DialogTemplate.h"

namespace DRA {

DisplayMode GetDisplayMode() {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  return height > width ? Portrait : width > height ? Landscape : Square;
}

BOOL RelayoutDialog(HINSTANCE hInstance, HWND hDialog, LPCWSTR iddTemplate) {
  const std::optional<platform::DialogTemplate> dialog =
      platform::LoadDialogTemplate(hInstance, iddTemplate);
  if (!dialog) return FALSE;
  const SIZE base = platform::DialogBaseUnits(*dialog);
  BOOL allFound = TRUE;
  for (const platform::DialogItem& item : dialog->items) {
    const HWND control = GetDlgItem(hDialog, item.id);
    if (!control) {
      allFound = FALSE;
      continue;
    }
    const RECT place = platform::DialogItemRect(*dialog, item, base);
    MoveWindow(control, place.left, place.top, place.right - place.left, place.bottom - place.top,
               TRUE);
  }
  return allFound;
}

}  // namespace DRA

namespace {
std::atomic<bool> s_draEnabled{false};
}  // namespace

void AfxEnableDRA(BOOL bEnable) { s_draEnabled = bEnable != FALSE; }

BOOL AfxIsDRAEnabled() { return s_draEnabled ? TRUE : FALSE; }
