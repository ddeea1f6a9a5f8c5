#pragma once
// The Windows Mobile shell: full-screen windows without the taskbar and the input-panel
// button.
#include "winuser.h"

#define SHFS_SHOWTASKBAR 0x0001
#define SHFS_HIDETASKBAR 0x0002
#define SHFS_SHOWSIPBUTTON 0x0004
#define SHFS_HIDESIPBUTTON 0x0008

// Shows or hides the taskbar (window class "HHTaskBar", 26 pixels high at the top of the
// screen) and the input-panel button at once, and remembers the request for the window:
// whenever that window (or a window it owns) comes to the foreground the request holds
// again, and another window coming to the foreground has them shown. FALSE for a handle
// that is no window.
BOOL SHFullScreen(HWND window, DWORD state);

// The shell's initialisation entry (ordinal 9 of aygshell.dll), made once at the start of
// an application: the shell's extra controls need nothing here, so it only answers TRUE.
BOOL SHInitExtraControls();

// Menu-bar data in resource scripts (SHMENUBAR is raw data): the buttons' image, state and
// style, and the menu a button opens.
#define SHMENUBAR RCDATA
#define I_IMAGENONE (-2)
#define TBSTATE_ENABLED 0x04
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_DROPDOWN 0x0008
#define TBSTYLE_AUTOSIZE 0x0010
#define NOMENU 0xFFFF
