#pragma once
// The program's private window messages to the view.
#include <windows.h>

// Posted by the keyboard hook for every key event: wParam the virtual key, lParam 1 for a
// key-down event and 0 for a key-up event.
#define WM_HOOKKEY (WM_USER + 176)
// Posted by the check list: repaint without erasing.
#define WM_REDRAWVIEW (WM_USER + 177)
// Posted by the hold-key timer: leave the running check list.
#define WM_HALFQUIT (WM_USER + 180)
