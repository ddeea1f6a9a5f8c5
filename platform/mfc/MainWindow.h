#pragma once
// The application's main window, one for the whole process: every thread's AfxGetMainWnd
// gives it. The application sets it (CWinThread::m_pMainWnd); its window's destruction clears
// it. Once set, the device's window shows its title and, for a frame, the frame's icon.
#include "wintypes.h"

class CWnd;

namespace platform {

void SetMainWindow(CWnd* window);
// The main window's handle as it was set (NULL while there is none), for threads that must
// not touch the object: the handle of a window that has gone simply names no window.
HWND MainWindowHandle();

}  // namespace platform
