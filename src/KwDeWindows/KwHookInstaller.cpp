/*
 * Installs and removes one low-level keyboard hook, calling the hook functions through pointers
 * looked up by name in coredll.dll. The library stays loaded while the hook exists. The handle and
 * pointers are globals, so RemoveHook can undo however far InstallHook got.
 */
#include "KwHookInstaller.h"

HMODULE g_hCoreDll = NULL;
PFN_SETWINDOWSHOOKEX g_pfnSetWindowsHookEx = NULL;
PFN_CALLNEXTHOOKEX g_pfnCallNextHookEx = NULL;
PFN_UNHOOKWINDOWSHOOKEX g_pfnUnhookWindowsHookEx = NULL;
HHOOK g_hKeyboardHook = NULL;

namespace {

// An export of the library as the function type it has.
template <class Function>
Function LookUp(HMODULE hModule, LPCWSTR lpszName) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(GetProcAddressW(hModule, lpszName)));
}

}  // namespace

BOOL InstallHook(HINSTANCE hInstance, HOOKPROC proc) {
  // Cleared first, so a failed attempt leaves no pointer from an earlier run.
  g_pfnSetWindowsHookEx = NULL;
  g_pfnCallNextHookEx = NULL;
  g_pfnUnhookWindowsHookEx = NULL;

  g_hCoreDll = LoadLibraryW(_T("coredll.dll"));
  if (g_hCoreDll == NULL) return FALSE;

  g_pfnSetWindowsHookEx = LookUp<PFN_SETWINDOWSHOOKEX>(g_hCoreDll, _T("SetWindowsHookExW"));
  if (g_pfnSetWindowsHookEx == NULL) return FALSE;

  // The hook is in place before the other two functions are looked up. If a later step fails, it
  // stays installed until RemoveHook.
  g_hKeyboardHook = g_pfnSetWindowsHookEx(WH_KEYBOARD_LL, proc, hInstance, 0);
  if (g_hKeyboardHook == NULL) return FALSE;

  g_pfnCallNextHookEx = LookUp<PFN_CALLNEXTHOOKEX>(g_hCoreDll, _T("CallNextHookEx"));
  if (g_pfnCallNextHookEx == NULL) return FALSE;

  g_pfnUnhookWindowsHookEx = LookUp<PFN_UNHOOKWINDOWSHOOKEX>(g_hCoreDll, _T("UnhookWindowsHookEx"));
  if (g_pfnUnhookWindowsHookEx == NULL) return FALSE;

  return TRUE;
}

BOOL RemoveHook() {
  if (g_hKeyboardHook != NULL) {
    // A failed installation may have left the hook without the function that removes it.
    if (g_pfnUnhookWindowsHookEx != NULL) g_pfnUnhookWindowsHookEx(g_hKeyboardHook);
    g_hKeyboardHook = NULL;
  }
  // The library is freed only after the unhook function taken from it has been called.
  if (g_hCoreDll != NULL) {
    FreeLibrary(g_hCoreDll);
    g_hCoreDll = NULL;
  }
  return TRUE;
}
