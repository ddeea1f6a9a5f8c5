#pragma once
// Opening a caregiver's file. A pipe, a device file, a folder or a socket can stand in any
// place where the layer reads a picture, a sound, a caption or the setup; opening a pipe for
// reading waits for a writer, for good, so every such file is opened without waiting and read
// only when it turns out to be a regular file.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A descriptor open for reading (in blocking mode, closed on exec) on the regular file at a
// host path, with its status in *info when info is given; -1 with errno set when there is
// none: the open's own error, EISDIR for a folder, EINVAL for any other file that is not a
// regular one.
int OpenRegularFile(const std::string& hostPath, struct stat* info = nullptr);

// What tells one content of a file from another without reading it: its size and its
// modification time, for the file at a host path.
struct FileStamp {
  std::string hostPath;
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;

  bool operator==(const FileStamp& other) const;
  bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The stamp of the regular file at a host path (without opening it); false when there is no
// regular file there.
bool StampRegularFile(const std::string& hostPath, FileStamp* stamp);

// Exactly bytes bytes from offset of the file open on descriptor into into; false when the
// file ends before them or cannot be read.
bool ReadFileAt(int descriptor, uint64_t offset, void* into, size_t bytes);

}  // namespace platform
