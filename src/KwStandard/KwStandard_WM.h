#pragma once
// Standard helpers: numbers with leading zeros, a file test, debug traces, 8-bit text to
// UTF-16, and a process launcher.
#include <afx.h>

// n formatted with "%2i", "%5i", "%6i", "%2x" or "%4x", with each space among the first
// 2, 5, 6, 2 or 4 characters made a zero: FormatInt5(1) is 00001, FormatInt5(-12) is 00-12.
CString FormatInt2(int n);
CString FormatInt5(int n);
CString FormatInt6(int n);
CString FormatHex2(int n);
CString FormatHex4(int n);

// True when path opens for reading: false for a missing file and for a folder.
bool FileExists(CString path);
// One trace record per line (each up to and including its line feed).
void TraceLongString(CString text);
// Traces the platform type and the screen size.
void TraceSystemInfo();
// text from the ANSI code page; an empty string when the conversion fails.
CString AnsiToUnicode(CStringA text);
// Starts the command line program (the program first, then its arguments; arguments is not
// used), waits for its end when wait is true, and returns its exit code: STILL_ACTIVE (259)
// while it still runs, and 0xFFFFFFFF (-1) when it could not be started.
int RunProgram(CString program, CString arguments, bool wait);
