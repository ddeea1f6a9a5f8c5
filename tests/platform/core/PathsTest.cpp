#include <gtest/gtest.h>

#include <windows.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <ctime>

#include "core/Modules.h"
#include "core/Paths.h"
#include "core/Utf.h"
#include "support/TempFolder.h"

namespace {

using platform::MapPath;
using testing_support::TempFolder;


TEST(Paths, BackslashesBecomeSlashesAndRepeatedSeparatorsCollapse) {
  EXPECT_EQ(MapPath(u"\\"), "/");
  EXPECT_EQ(MapPath(u""), "");
  EXPECT_EQ(MapPath(u"\\\\tmp\\\\"), "/tmp/");
  EXPECT_EQ(MapPath(u"\\tmp//\\"), "/tmp/");
  EXPECT_EQ(MapPath(std::u16string(u"\\tmp\0\\x", 7)), "/tmp") << "the path ends at a zero";
}

TEST(Paths, ExactNamesAreKeptAndMissingOnesPassThrough) {
  TempFolder folder;
  folder.Write("Users/Anna/B00001.jpg", "x");
  const std::string root = folder.Path().string();
  EXPECT_EQ(MapPath(folder.DevicePath("Users\\Anna\\B00001.jpg")), root + "/Users/Anna/B00001.jpg");
  EXPECT_EQ(MapPath(folder.DevicePath("Users\\Nobody\\Missing.jpg")),
            root + "/Users/Nobody/Missing.jpg");
}

TEST(Paths, ComponentsResolveWithoutRegardToCase) {
  TempFolder folder;
  folder.Write("UserData/\xc3\x85sa/Klart.jpg", "x");  // Åsa
  const std::string root = folder.Path().string();
  EXPECT_EQ(MapPath(folder.DevicePath("userdata\\\xc3\xa5SA\\KLART.JPG")),  // åSA
            root + "/UserData/\xc3\x85sa/Klart.jpg");
  EXPECT_EQ(MapPath(folder.DevicePath("USERDATA\\") + u"\u00c5SA\\klart.jpg\\"),
            root + "/UserData/\xc3\x85sa/Klart.jpg/");
  // Below a component that matches nothing, the rest is kept as given.
  EXPECT_EQ(MapPath(folder.DevicePath("USERDATA\\Bo\\KLART.JPG")), root + "/UserData/Bo/KLART.JPG");
}

TEST(Paths, AnExactNameWinsAndCaseVariantsResolveInNameOrder) {
  TempFolder folder;
  folder.Write("setup.txt", "a");
  folder.Write("SETUP.TXT", "b");
  folder.Write("Setup.txt", "c");
  const std::string root = folder.Path().string();
  EXPECT_EQ(MapPath(folder.DevicePath("Setup.txt")), root + "/Setup.txt");
  EXPECT_EQ(MapPath(folder.DevicePath("setup.TXT")), root + "/SETUP.TXT");
}

TEST(Paths, FoldCaseCoversTheLettersOfWesternNames) {
  struct Case {
    char16_t capital, small;
  };
  for (const Case c : {Case{u'A', u'a'}, Case{u'Z', u'z'}, Case{u'\u00c5', u'\u00e5'},
                       Case{u'\u00d6', u'\u00f6'}, Case{u'\u0141', u'\u0142'},
                       Case{u'\u0160', u'\u0161'}, Case{u'\u017d', u'\u017e'},
                       Case{u'\u0178', u'\u00ff'}})
    EXPECT_EQ(platform::FoldCase(c.capital), c.small) << int(c.capital);
  EXPECT_EQ(platform::FoldCase(u'\u00d7'), u'\u00d7') << "the multiplication sign is no letter";
  EXPECT_EQ(platform::FoldCase(u'\u00df'), u'\u00df');
  EXPECT_EQ(platform::FoldCase(u'1'), u'1');
}

TEST(Paths, HostPathsTakeTheDeviceForm) {
  EXPECT_EQ(platform::DevicePathFromHost("/opt/app/Vandrel"), u"\\opt\\app\\Vandrel");
  EXPECT_EQ(platform::DevicePathFromHost("/opt/\xc3\xa5"), u"\\opt\\\u00e5");
}

std::u16string OwnDevicePath() {
  char host[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", host, sizeof host);
  return platform::DevicePathFromHost(std::string(host, length > 0 ? length : 0));
}

TEST(ModuleFileName, IsTheExecutablesPathInTheDeviceForm) {
  const std::u16string expected = OwnDevicePath();
  ASSERT_GT(expected.size(), 1u);
  WCHAR buffer[1024];
  EXPECT_EQ(GetModuleFileNameW(NULL, buffer, 1024), expected.size());
  EXPECT_EQ(std::u16string(buffer), expected);
  EXPECT_EQ(buffer[0], u'\\');
  EXPECT_EQ(GetModuleFileNameW(platform::ExecutableModule(), buffer, 1024), expected.size());
}

TEST(ModuleFileName, ATooSmallBufferGetsThePathCutAndTerminated) {
  WCHAR buffer[5] = {u'x', u'x', u'x', u'x', u'x'};
  EXPECT_EQ(GetModuleFileNameW(NULL, buffer, 5), 4u);
  EXPECT_EQ(std::u16string(buffer), OwnDevicePath().substr(0, 4));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetModuleFileNameW(NULL, buffer, 0), 0u);
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(0x1234), buffer, 5), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace

namespace {

// The folder's times set well in the past, as those of a folder that a caregiver filled some
// time ago.
void Settle(const std::filesystem::path& folder) {
  const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, folder.c_str(), past, 0));
}

TEST(Paths, AFoldersNamesAreReadOnceWhileItIsUnchanged) {
  TempFolder folder;
  // Names built up by appending: GCC 12 at -O3 warns wrongly on a chain of + over them.
  const auto stem = [](int i) {
    std::string name = "B";
    name += std::to_string(100000 + i);
    return name;
  };
  for (int i = 1; i <= 50; ++i) folder.Write("Anna/" + stem(i) + ".jpg", "x");
  folder.Write("Anna/Klart.JPG", "x");
  Settle(folder.Path() / "Anna");
  const uint64_t before = platform::CaseLookupFolderReads();
  for (int i = 1; i <= 50; ++i) {
    std::string name = stem(i);
    name += ".wav";
    EXPECT_EQ(MapPath(folder.DevicePath("Anna\\" + name)), (folder.Path() / "Anna" / name).string());
  }
  EXPECT_EQ(MapPath(folder.DevicePath("Anna\\klart.jpg")), (folder.Path() / "Anna/Klart.JPG").string());
  EXPECT_EQ(1u, platform::CaseLookupFolderReads() - before) << "50 missing sounds and a case variant";

  // A name added changes the folder: it is read again and the new name found.
  folder.Write("Anna/B100001.WAV", "x");
  EXPECT_EQ(MapPath(folder.DevicePath("Anna\\b100001.wav")),
            (folder.Path() / "Anna/B100001.WAV").string());
  EXPECT_EQ(2u, platform::CaseLookupFolderReads() - before);
  // So does one taken away, however its times are set.
  std::filesystem::remove(folder.Path() / "Anna/Klart.JPG");
  Settle(folder.Path() / "Anna");
  EXPECT_EQ(MapPath(folder.DevicePath("Anna\\klart.jpg")), (folder.Path() / "Anna/klart.jpg").string());
  EXPECT_EQ(3u, platform::CaseLookupFolderReads() - before);
}

TEST(Paths, AFolderChangedJustNowIsReadAgainUntilItHasSettled) {
  TempFolder folder;
  folder.Write("Anna/Klart.JPG", "x");
  // Its change an hour from now: however slow the machine, the folder has not settled when
  // it is read.
  const timespec soon[2] = {{time(nullptr) + 3600, 0}, {time(nullptr) + 3600, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, (folder.Path() / "Anna").c_str(), soon, 0));
  const uint64_t before = platform::CaseLookupFolderReads();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(MapPath(folder.DevicePath("Anna\\klart.jpg")), (folder.Path() / "Anna/Klart.JPG").string());
  EXPECT_EQ(3u, platform::CaseLookupFolderReads() - before)
      << "a name added within the same tick of the file system's clock would leave its time";
}

}  // namespace
