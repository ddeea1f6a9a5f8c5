#include <gtest/gtest.h>

#include <windows.h>

#include "core/CodePage.h"
#include "core/Utf.h"

namespace {

TEST(CodePage, Windows1252MapsEveryByte) {
  struct Case {
    unsigned char byte;
    char16_t wide;
  } cases[] = {{0x41, u'A'},  {0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F},
               {0x90, 0x0090}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0x96, 0x2013}, {0xA0, 0x00A0},
               {0xE5, 0x00E5}, {0xE4, 0x00E4}, {0xF6, 0x00F6}, {0xFF, 0x00FF}, {0x01, 0x0001}};
  for (const Case& c : cases) EXPECT_EQ(platform::AnsiByteToUtf16(c.byte), c.wide) << int(c.byte);
  // Every byte goes there and back.
  for (int b = 1; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    EXPECT_EQ(platform::Utf16ToAnsi(platform::AnsiToUtf16(std::string(1, byte))), std::string(1, byte));
  }
}

TEST(CodePage, MultiByteToWideCharCountsAndConverts) {
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);  // with the terminator
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 2, nullptr, 0), 2);
  WCHAR buffer[8] = {};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xe5h", -1, buffer, 8), 3);
  EXPECT_EQ(std::u16string(buffer), u"\u00e5h");
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcdef", -1, buffer, 3), 0) << "too small a buffer";
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xc3\xa5", -1, buffer, 8), 2);
  EXPECT_EQ(buffer[0], 0xE5);
  EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", -1, buffer, 8), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, buffer, 8), 0);
}

TEST(CodePage, WideCharToMultiByteUsesTheDefaultCharacter) {
  char buffer[8] = {};
  BOOL usedDefault = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u20ac\u4e2d", -1, buffer, 8, nullptr, &usedDefault), 3);
  EXPECT_EQ(std::string(buffer), "\x80?");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00e5", -1, nullptr, 0, nullptr, nullptr), 3);
}

TEST(Utf, IllFormedUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(platform::Utf8ToUtf16("a\xff" "b"), u"a\ufffdb");
  EXPECT_EQ(platform::Utf8ToUtf16("\xe2\x82"), u"\ufffd");
  EXPECT_EQ(platform::Utf8ToUtf16("\xc0\xaf"), u"\ufffd\ufffd");
  EXPECT_EQ(platform::Utf8ToUtf16("\xf0\x9f\x98\x80"), u"\U0001F600");
  EXPECT_EQ(platform::Utf16ToUtf8(u"\U0001F600"), "\xf0\x9f\x98\x80");
  EXPECT_EQ(platform::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xef\xbf\xbd");
}

}  // namespace
