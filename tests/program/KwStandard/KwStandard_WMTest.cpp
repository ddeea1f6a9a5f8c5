#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "KwStandard_WM.h"
#include "core/DeviceSettings.h"
#include "core/KernelObjects.h"
#include "core/Paths.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace {

using testing_support::TempFolder;
using testing_support::TraceCapture;

TEST(KwStandard, NumbersGetLeadingZerosInTheirFirstPositions) {
  struct Case {
    CString (*format)(int);
    int n;
    const WCHAR* text;
  };
  const Case cases[] = {
      {FormatInt2, 7, _T("07")},          {FormatInt2, 123, _T("123")},
      {FormatInt5, 0, _T("00000")},       {FormatInt5, 1, _T("00001")},
      {FormatInt5, -12, _T("00-12")},     {FormatInt5, 123456, _T("123456")},
      {FormatInt6, 42, _T("000042")},     {FormatHex2, 10, _T("0a")},
      {FormatHex2, -1, _T("ffffffff")},   {FormatHex4, 255, _T("00ff")},
      {FormatHex4, 0xABCDE, _T("abcde")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.format(c.n), CString(c.text)) << c.n;
}

TEST(KwStandard, FileExistsOnlyForAFileThatOpens) {
  TempFolder folder;
  folder.Write("UserData/Anna/B00001.jpg", "jpeg");
  EXPECT_TRUE(FileExists(folder.DevicePath("UserData\\Anna\\B00001.jpg").c_str()));
  EXPECT_TRUE(FileExists(folder.DevicePath("userdata\\ANNA\\b00001.JPG").c_str()));
  EXPECT_FALSE(FileExists(folder.DevicePath("UserData\\Anna\\B00002.jpg").c_str()));
  EXPECT_FALSE(FileExists(folder.DevicePath("UserData\\Anna").c_str())) << "a folder";
  EXPECT_FALSE(FileExists(CString()));
}

TEST(KwStandard, TraceLongStringTracesOneRecordPerLine) {
  struct Case {
    const WCHAR* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {_T("one\ntwo\n"), {"one\n", "two\n"}},
      {_T("one\nlast"), {"one\n", "last"}},
      {_T("100% %s %d\n"), {"100% %s %d\n"}},
      {_T("\n\n"), {"\n", "\n"}},
      {_T(""), {}},
  };
  for (const Case& c : cases) {
    TraceCapture trace;
    TraceLongString(c.text);
    EXPECT_EQ(trace.Lines(), c.lines);
    for (const auto& record : trace.Records()) EXPECT_EQ(record.file, "KwStandard_WM.cpp");
  }
}

TEST(KwStandard, TraceSystemInfoTracesThePlatformAndTheScreen) {
  const platform::DeviceSettings saved = platform::GetDeviceSettings();
  platform::SetDeviceSettings(platform::DeviceSettings{});
  TraceCapture trace;
  TraceSystemInfo();
  EXPECT_EQ(trace.Lines(),
            (std::vector<std::string>{"Platform ='PocketPC'\n", "Screen Size: WxH = 480x640\n"}));
  platform::SetDeviceSettings(saved);
}

TEST(KwStandard, AnsiToUnicodeUsesTheAnsiCodePage) {
  EXPECT_EQ(AnsiToUnicode(CStringA("\xe5\xe4\xf6 \x80")), CString(_T("\u00e5\u00e4\u00f6 \u20ac")));
  EXPECT_EQ(AnsiToUnicode(CStringA("")), CString());
}

class RunProgramTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(platform::OpenKernelHandles(), m_handles); }
  const int m_handles = platform::OpenKernelHandles();
  const CString m_helper = CString(platform::DevicePathFromHost(PROCESS_HELPER).c_str());
};

TEST_F(RunProgramTest, WaitingGivesTheExitCode) {
  EXPECT_EQ(RunProgram(_T("\\bin\\true"), _T("ignored"), true), 0);
  EXPECT_EQ(RunProgram(_T("\\bin\\false"), CString(), true), 1);
  TempFolder folder;
  const CString record((folder.Path() / "args.txt").string().c_str());
  EXPECT_EQ(RunProgram(m_helper + _T(" record ") + record + _T(" a b c"), CString(), true), 3);
}

TEST_F(RunProgramTest, WithoutWaitingItReturnsAtOnceWithTheProcessStillActive) {
  TempFolder folder;
  const std::filesystem::path fifo = folder.Path() / "hold";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  EXPECT_EQ(RunProgram(m_helper + _T(" hold ") + CString(fifo.string().c_str()), CString(), false),
            STILL_ACTIVE);
  // Lets the helper end; its handles are closed already, and its reaper collects it.
  EXPECT_EQ(write(writer, "x", 1), 1);
  close(writer);
}

TEST_F(RunProgramTest, AProgramThatCannotStartGivesMinusOne) {
  EXPECT_EQ(RunProgram(_T("\\no\\such\\program.exe"), CString(), true), -1);
  EXPECT_EQ(RunProgram(CString(), CString(), false), -1);
}

}  // namespace
