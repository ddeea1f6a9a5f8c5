#pragma once
// The application's main window, one for the whole process: every thread's AfxGetMainWnd
// gives it. The application sets it; its window's destruction clears it.
class CWnd;

namespace platform {

void SetMainWindow(CWnd* window);

}  // namespace platform
