#include <gtest/gtest.h>

#include "core/Format.h"
#include "core/Utf.h"

namespace {

std::string F(const char16_t* format, auto... args) {
  return platform::Utf16ToUtf8(platform::Format(format, args...));
}

TEST(Format, IntegersWithFlagsWidthAndPrecision) {
  EXPECT_EQ(F(u"W,H = %d %d\n", 480, 640), "W,H = 480 640\n");
  EXPECT_EQ(F(u"%5i|%-5d|%05d|%+d|% d", 1, 2, -3, 4, 5), "    1|2    |-0003|+4| 5");
  EXPECT_EQ(F(u"%x %X %4x %#x", 255, 255, 255, 255), "ff FF   ff 0xff");
  EXPECT_EQ(F(u"%2x", -1), "ffffffff");
  EXPECT_EQ(F(u"%u %lu %ld", 4000000000u, 7u, -7), "4000000000 7 -7");
  EXPECT_EQ(F(u"%lld %I64d", -5000000000LL, 5000000000LL), "-5000000000 5000000000");
  EXPECT_EQ(F(u"%.3d|%*d|%-*d|", 7, 4, 9, 3, 8), "007|   9|8  |");
  EXPECT_EQ(F(u"%hd", 70000), "4464");
}

TEST(Format, WideAndNarrowStringsAndCharacters) {
  EXPECT_EQ(F(u"'%s'\n", u"Anna"), "'Anna'\n");
  EXPECT_EQ(F(u"[%6s][%-6s][%.2s]", u"ab", u"ab", u"abcdef"), "[    ab][ab    ][ab]");
  EXPECT_EQ(F(u"%s", static_cast<const char16_t*>(nullptr)), "(null)");
  EXPECT_EQ(F(u"%S", "\xe5\xe4\xf6"), "\xc3\xa5\xc3\xa4\xc3\xb6");
  EXPECT_EQ(F(u"%c%c%3c", u'x', 0x20AC, u'y'), "x\xe2\x82\xac  y");
  EXPECT_EQ(F(u"100%%"), "100%");
}

TEST(Format, FloatsPointersAndOddFormats) {
  EXPECT_EQ(F(u"%.2f %g", 3.14159, 0.5), "3.14 0.5");
  EXPECT_EQ(F(u"%q and %"), "%q and %");
  EXPECT_EQ(F(nullptr), "");
}

TEST(Format, LongOutputIsNotCut) {
  EXPECT_EQ(F(u"%600d", 1).size(), 600u);
}

}  // namespace
