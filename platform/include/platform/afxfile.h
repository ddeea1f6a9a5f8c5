#pragma once
// CFile: the framework's file, for reading. Paths are the handheld's, mapped to the host's
// through the layer's path mapping.
#include "afxexcept.h"
#include "wintypes.h"

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };

  CFile() = default;
  // Closes the file when it is still open.
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens an existing file for reading; the share and type flags have no effect. Returns
  // FALSE without throwing when the path names no file (missing, a folder, not an ordinary
  // file) or the file cannot be opened, or when a write mode is asked for: the layer's files
  // are read, never written. error, when given, receives the cause.
  virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
  // Reads up to count bytes from the current position and returns how many were read (fewer
  // only at the end of the file). A read error throws a CFileException* (hardIO).
  virtual UINT Read(void* buffer, UINT count);
  virtual void Close();
  // The file's length in bytes; 0 while no file is open.
  virtual ULONGLONG GetLength() const;

 private:
  int m_fd = -1;
};
