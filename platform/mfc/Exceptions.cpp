#include "afxexcept.h"

void AfxThrowInvalidArgException() { throw new CInvalidArgException(); }

void AfxThrowResourceException() { throw new CResourceException(); }

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
  throw new CFileException(cause, osError, fileName);
}
