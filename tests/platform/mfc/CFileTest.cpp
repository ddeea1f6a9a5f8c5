/*
 * Checks read-only file access through CFile: reads stop at the asked count or at the end of the
 * file, and device paths are mapped onto a temporary folder without regard to case. Opens that
 * fail report it through their result rather than by throwing. A TempFolder per test holds the
 * files; DevicePath turns a name inside it into the backslash path CFile takes, and Path gives the
 * host location for checking what exists there. Only a read that fails after a good open throws.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <filesystem>

#include "support/SpecialFiles.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;

TEST(CFile, ReadsAtMostTheBytesAskedFor) {
  TempFolder folder;
  folder.Write("setup.txt", "#USERCHOICES Anna");
  CFile file;
  ASSERT_TRUE(file.Open(folder.DevicePath("setup.txt").c_str(), CFile::modeRead));
  // "#USERCHOICES Anna" is 12 + 1 + 4 = 17 bytes; the first read takes 5, and the next asks for 32
  // but gets the remaining 12.
  EXPECT_EQ(file.GetLength(), 17u);
  char buffer[32] = {};
  EXPECT_EQ(file.Read(buffer, 5), 5u);
  EXPECT_EQ(std::string(buffer), "#USER");
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 12u);
  EXPECT_EQ(std::string(buffer, 12), "CHOICES Anna");
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u) << "the end of the file";
  file.Close();
  // A closed file reports length 0 rather than failing.
  EXPECT_EQ(file.GetLength(), 0u);
}

TEST(CFile, OpensThroughThePathMappingWithoutRegardToCase) {
  TempFolder folder;
  folder.Write("UserData/Anna/B00001.txt", "Tvätta");
  CFile file;
  // Every part of the path differs in case from the stored name and uses backslashes, yet the open
  // finds the file.
  EXPECT_TRUE(file.Open(folder.DevicePath("USERDATA\\anna\\b00001.TXT").c_str(), CFile::modeRead));
}

TEST(CFile, AnythingButAFileFailsToOpenWithoutThrowing) {
  TempFolder folder;
  folder.Write("Sub/x.txt", "x");
  struct Case {
    std::u16string path;
    int cause;
  };
  // Each case pairs a path with the cause the open must report: a missing file, a folder with or
  // without a trailing separator, a path that runs through a file, and a device that is not a
  // regular file.
  const Case cases[] = {
      {folder.DevicePath("missing.txt"), CFileException::fileNotFound},
      {folder.DevicePath("Sub"), CFileException::accessDenied},
      {folder.DevicePath("Sub\\"), CFileException::accessDenied},
      {folder.DevicePath("Sub\\x.txt\\y"), CFileException::badPath},
      {u"\\dev\\null", CFileException::invalidFile},
  };
  for (const Case& c : cases) {
    CFile file;
    // A null exception pointer only drops the details; the open still fails quietly.
    EXPECT_FALSE(file.Open(c.path.c_str(), CFile::modeRead, nullptr));
    CFileException error;
    EXPECT_FALSE(file.Open(c.path.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, c.cause);
    // The exception also carries the path exactly as it was passed.
    EXPECT_EQ(error.m_strFileName, CString(c.path.c_str()));
  }
  // A pipe in the file's place does not hold the open up.
  for (const testing_support::SpecialFile kind :
       {testing_support::SpecialFile::Fifo, testing_support::SpecialFile::Socket}) {
    SCOPED_TRACE(testing_support::NameOf(kind));
    testing_support::MakeSpecialFile(kind, folder.Path() / "B00001.txt");
    CFile file;
    EXPECT_FALSE(file.Open(folder.DevicePath("B00001.txt").c_str(), CFile::modeRead));
  }
  CFile file;
  EXPECT_FALSE(file.Open(nullptr, CFile::modeRead));
  EXPECT_FALSE(file.Open(folder.DevicePath("Sub\\x.txt").c_str(), CFile::modeWrite))
      << "the layer's files are read only";
  // Create and write modes fail too, and no file appears on the host.
  EXPECT_FALSE(file.Open(folder.DevicePath("new.txt").c_str(), CFile::modeCreate | CFile::modeWrite));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "new.txt"));
}

TEST(CFile, AReadErrorThrowsAFileException) {
  // Reading a process's own memory from offset 0 fails: nothing is mapped there.
  CFile file;
  ASSERT_TRUE(file.Open(u"\\proc\\self\\mem", CFile::modeRead));
  char buffer[16];
  // Starts at none, so a read that does not throw fails the check below.
  int cause = CFileException::none;
  try {
    file.Read(buffer, sizeof buffer);
  } catch (CFileException* error) {
    cause = error->m_cause;
    // The cause is read before the heap-allocated exception is freed.
    error->Delete();
  }
  EXPECT_EQ(cause, CFileException::hardIO);
}

}  // namespace
