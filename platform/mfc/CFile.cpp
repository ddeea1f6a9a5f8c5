#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "afxfile.h"
#include "afxtrace.h"
#include "core/Paths.h"
#include "core/RegularFile.h"

namespace {

int CauseOf(int error) {
  switch (error) {
    case ENOENT:
      return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return CFileException::badPath;
    case EACCES:
    case EPERM:
      return CFileException::accessDenied;
    case EMFILE:
    case ENFILE:
      return CFileException::tooManyOpenFiles;
    default:
      return CFileException::genericException;
  }
}

BOOL Refuse(CFileException* error, int cause, int osError, LPCTSTR fileName) {
  if (error) {
    error->m_cause = cause;
    error->m_lOsError = osError;
    error->m_strFileName = fileName ? fileName : u"";
  }
  return FALSE;
}

}  // namespace

CFile::~CFile() {
  if (m_fd >= 0) Close();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  ASSERT(m_fd < 0);
  if (m_fd >= 0) Close();
  if (!fileName) return Refuse(error, CFileException::badPath, EINVAL, fileName);
  if (openFlags & (modeWrite | modeReadWrite | modeCreate))
    return Refuse(error, CFileException::accessDenied, EROFS, fileName);

  const int fd = platform::OpenRegularFile(platform::MapPath(fileName));
  if (fd < 0) {
    const int osError = errno;
    if (osError == EISDIR) return Refuse(error, CFileException::accessDenied, osError, fileName);
    if (osError == EINVAL) return Refuse(error, CFileException::invalidFile, osError, fileName);
    return Refuse(error, CauseOf(osError), osError, fileName);
  }
  m_fd = fd;
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  ASSERT(m_fd >= 0);
  ASSERT(buffer || count == 0);
  if (m_fd < 0 || !buffer) return 0;
  UINT total = 0;
  while (total < count) {
    const ssize_t read = ::read(m_fd, static_cast<char*>(buffer) + total, count - total);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) AfxThrowFileException(CFileException::hardIO, errno);
    if (read == 0) break;
    total += static_cast<UINT>(read);
  }
  return total;
}

void CFile::Close() {
  ASSERT(m_fd >= 0);
  if (m_fd < 0) return;
  close(m_fd);
  m_fd = -1;
}

ULONGLONG CFile::GetLength() const {
  struct stat info;
  if (m_fd < 0 || fstat(m_fd, &info) != 0) return 0;
  return static_cast<ULONGLONG>(info.st_size);
}
