/*
 * Makes, at a given path, a FIFO, a symbolic link to a device, a folder or a bound Unix socket,
 * and names each kind for messages; EverySpecialFile gives the four kinds for tests that loop over
 * them.
 */
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace testing_support {

const std::vector<SpecialFile>& EverySpecialFile() {
  static const std::vector<SpecialFile> kinds{SpecialFile::Fifo, SpecialFile::Device,
                                              SpecialFile::Folder, SpecialFile::Socket};
  return kinds;
}

const char* NameOf(SpecialFile kind) {
  switch (kind) {
    case SpecialFile::Fifo:
      return "a FIFO";
    case SpecialFile::Device:
      return "a device file";
    case SpecialFile::Folder:
      return "a folder";
    case SpecialFile::Socket:
      return "a socket";
  }
  // Reached only for a value outside the four named ones.
  return "?";
}

void MakeSpecialFile(SpecialFile kind, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  // Whatever is at the path goes first, folder trees too, since mkfifo, create_symlink and bind
  // fail on a name that exists.
  std::filesystem::remove_all(path);
  switch (kind) {
    case SpecialFile::Fifo:
      ASSERT_EQ(0, mkfifo(path.c_str(), 0600)) << path;
      break;
    case SpecialFile::Device:
      // A device that never runs dry: a reader that took it for a file would not stop.
      std::filesystem::create_symlink("/dev/zero", path);
      break;
    case SpecialFile::Folder:
      std::filesystem::create_directory(path);
      break;
    case SpecialFile::Socket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // sun_path must also hold the terminating null, hence strictly less; a failed ASSERT returns
      // from this function only.
      ASSERT_LT(path.string().size(), sizeof(address.sun_path)) << path;
      std::strcpy(address.sun_path, path.c_str());
      const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_GE(listener, 0);
      // The name stays in the folder once the socket is closed.
      EXPECT_EQ(0, bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)));
      close(listener);
      break;
    }
  }
}

}  // namespace testing_support
