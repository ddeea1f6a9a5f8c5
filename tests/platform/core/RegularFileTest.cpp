/*
 * Checks the regular-file helpers. OpenRegularFile returns a blocking, close-on-exec descriptor
 * and fills a stat record, and ReadFileAt reads at an offset. StampRegularFile records a file's
 * host path, size and modification time. Each special file kind that the test support makes is
 * refused without waiting, with an errno that depends on its kind.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/RegularFile.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"

namespace {

using testing_support::SpecialFile;
using testing_support::TempFolder;

TEST(RegularFile, OpensARegularFileForReadingInBlockingMode) {
  TempFolder folder;
  const std::string path = folder.Write("x.wav", "RIFFdata").string();
  struct stat info {};
  const int descriptor = platform::OpenRegularFile(path, &info);
  ASSERT_GE(descriptor, 0);
  EXPECT_EQ(8, info.st_size);
  EXPECT_EQ(0, fcntl(descriptor, F_GETFL) & O_NONBLOCK);
  EXPECT_NE(0, fcntl(descriptor, F_GETFD) & FD_CLOEXEC);
  char bytes[4] = {};
  // Reads four bytes at offset 4 of the eight bytes RIFFdata, which gives data. At offset 5 only
  // three bytes remain, and that short read counts as a failure.
  EXPECT_TRUE(platform::ReadFileAt(descriptor, 4, bytes, 4));
  EXPECT_EQ(std::string(bytes, 4), "data");
  EXPECT_FALSE(platform::ReadFileAt(descriptor, 5, bytes, 4)) << "past the end";
  close(descriptor);
}

// Opening waits for nothing: a pipe without a writer would hold a blocking open for good.
TEST(RegularFile, AnythingElseIsRefusedWithoutWaiting) {
  TempFolder folder;
  for (const SpecialFile kind : testing_support::EverySpecialFile()) {
    SCOPED_TRACE(testing_support::NameOf(kind));
    const std::filesystem::path path = folder.Path() / "Klart.jpg";
    testing_support::MakeSpecialFile(kind, path);
    // Cleared first so that the check below sees the value OpenRegularFile set, not one left over
    // from an earlier call.
    errno = 0;
    EXPECT_EQ(-1, platform::OpenRegularFile(path.string()));
    const int expected = kind == SpecialFile::Folder   ? EISDIR
                         : kind == SpecialFile::Socket ? ENXIO
                                                       : EINVAL;
    EXPECT_EQ(expected, errno);
    platform::FileStamp stamp;
    EXPECT_FALSE(platform::StampRegularFile(path.string(), &stamp));
  }
  errno = 0;
  EXPECT_EQ(-1, platform::OpenRegularFile((folder.Path() / "missing").string()));
  EXPECT_EQ(ENOENT, errno);
}

TEST(RegularFile, AStampChangesWithTheSizeOrTheTimeOfTheFile) {
  TempFolder folder;
  const std::string path = folder.Write("x.wav", "one").string();
  const timespec old[2] = {{1000, 0}, {1000, 0}};
  // Each write is followed by setting both times back to 1000 s, so between two stamps only the
  // part under test differs.
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), old, 0));
  platform::FileStamp first;
  ASSERT_TRUE(platform::StampRegularFile(path, &first));
  EXPECT_EQ(first.hostPath, path);
  EXPECT_EQ(3u, first.size);
  EXPECT_EQ(1000, first.modifiedSeconds);

  folder.Write("x.wav", "two");
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), old, 0));
  platform::FileStamp same;
  ASSERT_TRUE(platform::StampRegularFile(path, &same));
  EXPECT_EQ(first, same) << "what the file system keeps is all a stamp knows";

  folder.Write("x.wav", "three");
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), old, 0));
  platform::FileStamp longer;
  ASSERT_TRUE(platform::StampRegularFile(path, &longer));
  // Five bytes against three: the size alone tells these stamps apart.
  EXPECT_NE(first, longer);

  const timespec later[2] = {{1000, 1}, {1000, 1}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), later, 0));
  platform::FileStamp touched;
  ASSERT_TRUE(platform::StampRegularFile(path, &touched));
  // Same size and same whole second, but one nanosecond later, and the stamp still differs; it
  // therefore keeps the time finer than modifiedSeconds.
  EXPECT_NE(longer, touched);
}

}  // namespace
