/*
 * Checks CString: building from ANSI bytes and converting back, comparison with case, and
 * searching and slicing with clamped ranges. It also covers deleting in place, asserting on
 * out-of-range access, formatting, concatenation and the raw buffer protocol. The out-of-range
 * test counts assertions through a trace capture created first.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include "support/TraceCapture.h"

namespace {

TEST(CString, BuildsFromAnsiTextUpToTheFirstZeroByte) {
  const char bytes[] = {'\xe5', '\xe4', '\xf6', 0, 'x', 0};
  // The embedded zero ends the text, so the trailing 'x' is never read and the length is 3.
  const CString name(bytes);
  EXPECT_EQ(name.GetLength(), 3);
  EXPECT_TRUE(name == u"\u00e5\u00e4\u00f6");
  EXPECT_EQ(CString(CStringA("Anna")), CString(_T("Anna")));
  // The first character has an ANSI byte and the second has none, so the second turns into '?'.
  EXPECT_EQ(CStringA(CString(_T("\u20ac\u4e2d"))), CStringA("\x80?"));
}

TEST(CString, ComparesWholeTextsWithCase) {
  EXPECT_TRUE(CString(_T("Tovimar")) == _T("Tovimar"));
  EXPECT_TRUE(CString(_T("Tovimar")) != _T("tovimar"));
  EXPECT_TRUE(CString(_T("Tovimar")) != _T("Tovimar "));
  EXPECT_TRUE(CString() == _T(""));
  EXPECT_EQ(CString(_T("abc")).CompareNoCase(_T("ABC")), 0);
}

TEST(CString, FindsAndCuts) {
  const CString path(_T("\\Program Files\\App\\App.exe"));
  const int slash = path.ReverseFind(u'\\');
  // In "\Program Files\App\App.exe" the separators sit at 0, 14 and 18, so the last one is at 18,
  // and "App" first starts at 15.
  EXPECT_EQ(slash, 18);
  EXPECT_EQ(path.Left(slash + 1), CString(_T("\\Program Files\\App\\")));
  EXPECT_EQ(CString(_T("App.exe")).ReverseFind(u'\\'), -1);
  EXPECT_EQ(path.Find(u'P'), 1);
  EXPECT_EQ(path.Find(_T("App")), 15);
  EXPECT_EQ(path.Find(u'z'), -1);
  EXPECT_EQ(path.Find(u'P', 100), -1);
  // Left clamps its count: a count past the end gives the whole text, and a negative one gives
  // empty.
  EXPECT_EQ(CString(_T("abc")).Left(10), CString(_T("abc")));
  EXPECT_EQ(CString(_T("abc")).Left(-1), CString());
  EXPECT_EQ(CString(_T("B00001.jpg")).Left(6), CString(_T("B00001")));
  EXPECT_EQ(CString(_T("abcdef")).Mid(2, 2), CString(_T("cd")));
  EXPECT_EQ(CString(_T("abcdef")).Right(2), CString(_T("ef")));
}

TEST(CString, DeleteAndSetAt) {
  CString text(_T("abcdef"));
  // Delete returns the new length: removing 2 from position 1 of "abcdef" leaves "adef", which is
  // 4.
  EXPECT_EQ(text.Delete(1, 2), 4);
  EXPECT_EQ(text, CString(_T("adef")));
  // A count past the end is clamped to the tail, leaving "ade"; a start past the end removes
  // nothing.
  EXPECT_EQ(text.Delete(3, 10), 3);
  EXPECT_EQ(text.Delete(10, 1), 3);
  text.SetAt(0, u'X');
  EXPECT_EQ(text, CString(_T("Xde")));
  CString spaces(u' ', 38);
  EXPECT_EQ(spaces.GetLength(), 38);
}

TEST(CString, OutOfRangePositionsAreAssertedNotFollowed) {
  testing_support::TraceCapture capture;
  CString text(_T("ab"));
  // Out-of-range reads return 0 and out-of-range writes are dropped, each raising one assertion,
  // three in all.
  EXPECT_EQ(text.GetAt(2), 0);
  EXPECT_EQ(text.GetAt(-1), 0);
  text.SetAt(5, u'x');
  EXPECT_EQ(text, CString(_T("ab")));
  EXPECT_EQ(capture.AssertionCount(), 3);
}

TEST(CString, FormatJoinAndBuffers) {
  CString text;
  text.Format(_T("%5i"), 1);
  EXPECT_EQ(text, CString(_T("    1")));
  text.Format(_T("Button = %d\n"), -1);
  EXPECT_EQ(text, CString(_T("Button = -1\n")));
  const CString joined = CString(_T("\\App\\")) + _T("\\setup.txt");
  // Concatenation joins the texts as given and does not merge the doubled backslash.
  EXPECT_EQ(joined, CString(_T("\\App\\\\setup.txt")));
  EXPECT_EQ(u'x' + CString(_T("y")) + u'z', CString(_T("xyz")));

  CString buffer;
  WCHAR* raw = buffer.GetBuffer(1024);
  raw[0] = u'h';
  raw[1] = u'i';
  raw[2] = 0;
  // With no length given, ReleaseBuffer measures up to the zero written at raw[2], so the text
  // becomes "hi".
  buffer.ReleaseBuffer();
  EXPECT_EQ(buffer, CString(_T("hi")));
}

}  // namespace
