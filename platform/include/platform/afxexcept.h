#pragma once
// The framework's exceptions: thrown as pointers to heap objects; the catcher releases
// them with Delete().
#include "afxstr.h"
#include "wintypes.h"

class CException {
 public:
  virtual ~CException() = default;
  void Delete() { delete this; }
};

// A position or argument outside what the call accepts (the caller's fault).
class CInvalidArgException : public CException {};
// A system resource (an event, ...) could not be made.
class CResourceException : public CException {};

class CFileException : public CException {
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };

  explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName ? fileName : u"") {}

  int m_cause;
  LONG m_lOsError;  // the host's errno
  CString m_strFileName;
};

[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);
