#pragma once
// Installs the low-level keyboard hook through the hook functions of coredll.dll, looked up
// by name at run time.
#include <windows.h>

typedef HHOOK(WINAPI* PFN_SETWINDOWSHOOKEX)(int, HOOKPROC, HINSTANCE, DWORD);
typedef LRESULT(WINAPI* PFN_CALLNEXTHOOKEX)(HHOOK, int, WPARAM, LPARAM);
typedef BOOL(WINAPI* PFN_UNHOOKWINDOWSHOOKEX)(HHOOK);

extern HMODULE g_hCoreDll;
extern PFN_SETWINDOWSHOOKEX g_pfnSetWindowsHookEx;
extern PFN_CALLNEXTHOOKEX g_pfnCallNextHookEx;
extern PFN_UNHOOKWINDOWSHOOKEX g_pfnUnhookWindowsHookEx;
extern HHOOK g_hKeyboardHook;

// Installs proc as the keyboard hook for all threads. FALSE when a step fails; what was done
// up to then stays (the caller ends the process).
BOOL InstallHook(HINSTANCE hInstance, HOOKPROC proc);
// Removes the hook and releases coredll.dll; does nothing a second time. Always TRUE.
BOOL RemoveHook();
