#include "KwStandard_WM.h"

#include <vector>

namespace {

CString ZeroPadded(const WCHAR* format, int width, int n) {
  CString text;
  text.Format(format, n);
  for (int i = 0; i < width && i < text.GetLength(); i++)
    if (text.GetAt(i) == 32) text.SetAt(i, 48);
  return text;
}

}  // namespace

CString FormatInt2(int n) { return ZeroPadded(_T("%2i"), 2, n); }

CString FormatInt5(int n) { return ZeroPadded(_T("%5i"), 5, n); }

CString FormatInt6(int n) { return ZeroPadded(_T("%6i"), 6, n); }

CString FormatHex2(int n) { return ZeroPadded(_T("%2x"), 2, n); }

CString FormatHex4(int n) { return ZeroPadded(_T("%4x"), 4, n); }

bool FileExists(CString path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead, NULL)) return false;
  file.Close();
  return true;
}

void TraceLongString(CString text) {
  while (!text.IsEmpty()) {
    const int lineFeed = text.Find(10);
    const int length = lineFeed < 0 ? text.GetLength() : lineFeed + 1;
    TRACE(_T("%s"), (LPCTSTR)text.Left(length));
    text.Delete(0, length);
  }
}

void TraceSystemInfo() {
  WCHAR platformType[64] = {0};
  // A failed query leaves the text empty: the trace then shows Platform =''.
  if (!SystemParametersInfoW(SPI_GETPLATFORMTYPE, 64, platformType, 0)) platformType[0] = 0;
  TRACE(_T("Platform ='%s'\n"), platformType);
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  TRACE(_T("Screen Size: WxH = %dx%d\n"), width, height);
}

CString AnsiToUnicode(CStringA text) {
  const int count = MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
  if (count <= 0) return CString();
  std::vector<WCHAR> buffer(count);
  if (MultiByteToWideChar(CP_ACP, 0, text, -1, buffer.data(), count) <= 0) return CString();
  buffer[count - 1] = 0;
  return CString(buffer.data());
}

int RunProgram(CString program, CString, bool wait) {
  STARTUPINFO startup = {};
  startup.cb = 68;
  PROCESS_INFORMATION process = {};
  CString commandLine = program;
  if (!CreateProcessW(NULL, commandLine.GetBuffer(), NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                      &process))
    return -1;
  if (wait) WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return static_cast<int>(exitCode);
}
