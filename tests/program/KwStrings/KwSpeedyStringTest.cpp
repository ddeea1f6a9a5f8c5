#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KwSpeedyString.h"
#include "support/TraceCapture.h"

namespace {

// Shows the fields the class keeps to itself.
class Probe : public CKwSpeedyString {
 public:
  using CKwSpeedyString::CKwSpeedyString;
  int Capacity() const { return m_nCapacity; }
  int Length() const { return m_nLength; }
  int CursorOffset() const { return static_cast<int>(m_pCursor - m_pData); }
  std::string Text() const { return std::string(m_pData, m_nLength); }
};

std::vector<CString> AllWords(CKwSpeedyString& text) {
  std::vector<CString> words;
  for (CString word = text.GetNextWord(); !word.IsEmpty(); word = text.GetNextWord())
    words.push_back(word);
  return words;
}

TEST(KwSpeedyString, ANewInstanceHoldsAnEmptyText) {
  Probe text;
  EXPECT_EQ(text.Capacity(), 20);
  EXPECT_EQ(text.GetLength(), 0);
  EXPECT_EQ(text.m_pData[0], 0);
  EXPECT_TRUE(text.GetNextWord().IsEmpty());
  EXPECT_EQ(text.CursorOffset(), 0);
  Probe sized(5);
  EXPECT_EQ(sized.Capacity(), 5);
  EXPECT_EQ(sized.GetLength(), 0);
}

TEST(KwSpeedyString, WordsComeBackInOrderWhateverWhiteSpaceSeparatesThem) {
  struct Case {
    const char* text;
    std::vector<CString> words;
  };
  const Case cases[] = {
      {"  abc\r\ndef", {_T("abc"), _T("def")}},
      {"a\tb", {_T("a"), _T("b")}},
      {"\ta\v\fb \n", {_T("a"), _T("b")}},
      {" \t\r\n ", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    Probe text;
    text.Assign(c.text);
    EXPECT_EQ(AllWords(text), c.words) << c.text;
    EXPECT_EQ(text.CursorOffset(), text.GetLength()) << "the cursor rests on the terminator";
    EXPECT_TRUE(text.GetNextWord().IsEmpty()) << "and the end repeats";
  }
}

TEST(KwSpeedyString, BytesAbove127AreConvertedWithTheAnsiCodePage) {
  CKwSpeedyString text;
  text.Assign("\xc5sa \x80 \x81");
  EXPECT_EQ(text.GetNextWord(), CString(_T("\u00c5sa")));
  EXPECT_EQ(text.GetNextWord(), CString(_T("\u20ac")));
  EXPECT_EQ(text.GetNextWord(), CString(_T("\u0081")));
}

TEST(KwSpeedyString, AWordIsAtMost1023Bytes) {
  const std::string exact(1023, 'x');
  const std::string longer = std::string(1023, 'y') + std::string(2000, 'z');
  Probe text;
  text.Assign((exact + " " + longer + " next").c_str());
  EXPECT_EQ(text.GetNextWord(), CString(exact.c_str()));
  EXPECT_EQ(text.GetNextWord(), CString(std::string(1023, 'y').c_str()))
      << "a longer run gives its first 1,023 bytes";
  EXPECT_EQ(text.GetNextWord(), CString(_T("next"))) << "and the rest of the run is skipped";
  EXPECT_TRUE(text.GetNextWord().IsEmpty());
}

TEST(KwSpeedyString, AssignGrowsWithSlackAndPutsTheCursorAtTheStart) {
  Probe text;
  text.Assign("one two");
  text.GetNextWord();
  const std::string long21(21, 'a');
  text.Assign(long21.c_str());
  EXPECT_EQ(text.Capacity(), 41);
  EXPECT_EQ(text.CursorOffset(), 0);
  EXPECT_TRUE(text == long21.c_str());
  text.Assign("");
  EXPECT_EQ(text.GetLength(), 0);
  EXPECT_EQ(text.Capacity(), 41) << "the buffer never shrinks";

  Probe other;
  other.Assign("copied text");
  text.Assign(other);
  EXPECT_TRUE(text == other);
  text.Assign(CStringA("from CStringA"));
  EXPECT_TRUE(text == "from CStringA");
  text.GetNextWord();
  text.Assign(text);
  EXPECT_EQ(text.Text(), "from CStringA") << "assigning itself keeps the text";
  EXPECT_EQ(text.CursorOffset(), 0);
}

TEST(KwSpeedyString, ReserveEmptiesAndGrowsOnlyPastTheCapacity) {
  Probe text;
  text.Assign("abc def");
  text.GetNextWord();
  text.Reserve(0);
  EXPECT_EQ(text.GetLength(), 0);
  EXPECT_EQ(text.Capacity(), 20);
  EXPECT_EQ(text.CursorOffset(), 3) << "no growth, no cursor move";
  text.Reserve(30);
  EXPECT_EQ(text.Capacity(), 50);
  EXPECT_EQ(text.CursorOffset(), 0);
}

TEST(KwSpeedyString, AppendAndAppendCharGrowTheBuffer) {
  testing_support::TraceCapture trace;
  Probe text(3);
  text.AppendChar('a');
  text.AppendChar('b');
  text.AppendChar('c');
  EXPECT_EQ(text.Capacity(), 3);
  text.GetNextWord();
  text.AppendChar('d');
  EXPECT_EQ(text.Capacity(), 23) << "a full buffer grows by exactly 20";
  EXPECT_EQ(text.CursorOffset(), 0);
  EXPECT_EQ(text.Text(), "abcd");
  EXPECT_EQ(trace.AssertionCount(), 0);

  text.Append("efg", 3);
  EXPECT_EQ(text.Capacity(), 23);
  EXPECT_EQ(trace.AssertionCount(), 0);
  text.Append("0123456789012345", 16);  // 7 + 16 reaches the capacity
  EXPECT_EQ(trace.AssertionFiles(), std::vector<std::string>{"KwSpeedyString.cpp"});
  EXPECT_EQ(text.Capacity(), 43);
  EXPECT_EQ(text.Text(), "abcdefg0123456789012345");

  text.Append(text.m_pData, text.GetLength());  // its own bytes, moved by the growth
  EXPECT_EQ(text.Text(), "abcdefg0123456789012345abcdefg0123456789012345");
  EXPECT_EQ(text.m_pData[text.GetLength()], 0);
}

TEST(KwSpeedyString, SplitCutsAtTheFirstSeparator) {
  struct Case {
    const char* text;
    std::string left, right;
  };
  const Case cases[] = {
      {"name=value=x", "name", "value=x"},
      {"=value", "", "value"},
      {"name=", "name", ""},
      {"no separator", "no separator", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    Probe text, left, right;
    left.Assign("old left");
    right.Assign("old right");
    text.Assign(c.text);
    text.Split('=', left, right);
    EXPECT_EQ(left.Text(), c.left) << c.text;
    EXPECT_EQ(right.Text(), c.right) << c.text;
    EXPECT_EQ(text.Text(), c.text) << "the source is unchanged";
  }
  Probe text, right;
  text.Assign("key=value");
  text.Split('=', text, right);
  EXPECT_EQ(text.Text(), "key") << "the source may be one of the targets";
  EXPECT_EQ(right.Text(), "value");
}

TEST(KwSpeedyString, FindFromCursorStopsOnTheByteOrAtTheEnd) {
  Probe text;
  text.Assign("a=b=c");
  EXPECT_EQ(text.FindFromCursor('='), text.m_pData + 1);
  EXPECT_EQ(text.FindFromCursor('='), text.m_pData + 1) << "a cursor on the byte stays";
  EXPECT_EQ(text.FindFromCursor('c'), text.m_pData + 4);
  EXPECT_EQ(text.FindFromCursor('x'), nullptr);
  EXPECT_EQ(text.CursorOffset(), 5);
}

TEST(KwSpeedyString, ACursorLeftPastAShortenedTextReadsNothingBeyondIt) {
  Probe text;
  text.Assign("first second third");
  text.GetNextWord();
  text.GetNextWord();
  text.Empty();
  EXPECT_EQ(text.CursorOffset(), 12) << "Empty leaves the cursor";
  EXPECT_TRUE(text.GetNextWord().IsEmpty());
  EXPECT_EQ(text.CursorOffset(), 0);
  text.Assign("one two");
  text.GetNextWord();
  text.GetNextWord();
  text.TrimLeft();
  EXPECT_EQ(text.FindFromCursor('t'), nullptr);
}

TEST(KwSpeedyString, TrimLeftRemovesLeadingSpacesAndLineEnds) {
  struct Case {
    const char* text;
    std::string trimmed;
  };
  const Case cases[] = {
      {" \r\n \r\nabc \n", "abc \n"},
      {" \r\n", ""},
      {"abc", "abc"},
      {"\tabc", "\tabc"},
  };
  for (const Case& c : cases) {
    Probe text;
    text.Assign(c.text);
    text.TrimLeft();
    EXPECT_EQ(text.Text(), c.trimmed);
    EXPECT_EQ(text.m_pData[text.GetLength()], 0);
  }
}

TEST(KwSpeedyString, EqualityComparesLengthsFirst) {
  CKwSpeedyString text, prefix;
  text.Assign("abcdef");
  prefix.Assign("abc");
  EXPECT_TRUE(text == "abcdef");
  EXPECT_FALSE(text == "abc");
  EXPECT_FALSE(prefix == "abcdef");
  EXPECT_FALSE(text == prefix);
  EXPECT_FALSE(text == static_cast<const char*>(nullptr));
}

TEST(KwSpeedyString, UpdateLengthTakesTheTextUpToItsFirstZero) {
  Probe text;
  text.Assign("abc def");
  text.m_pData[3] = 0;
  text.UpdateLength();
  EXPECT_EQ(text.GetLength(), 3);
}

TEST(KwSpeedyString, AssignFromItsOwnBufferKeepsTheText) {
  struct Case {
    int offset;  // into the buffer
    std::string text;
  };
  for (const Case& c :
       {Case{0, "hello world"}, Case{2, "llo world"}, Case{6, "world"}, Case{11, ""}}) {
    Probe text;
    text.Assign("hello world");
    text.GetNextWord();
    text.Assign(text.m_pData + c.offset);
    EXPECT_EQ(text.Text(), c.text) << c.offset;
    EXPECT_EQ(text.GetLength(), static_cast<int>(c.text.size()));
    EXPECT_EQ(text.CursorOffset(), 0);
    EXPECT_EQ(text.Capacity(), 20) << "no growth";
  }
}

TEST(KwSpeedyString, AppendingNothingToAFullBufferReportsAndGrows) {
  testing_support::TraceCapture trace;
  Probe text(3);
  text.Append("abc", 3);
  EXPECT_EQ(text.Capacity(), 23);
  trace.Clear();
  text.Append("defghijklmnopqrstu", 18);  // 3 + 18 stays below the capacity
  EXPECT_EQ(trace.AssertionCount(), 0);
  text.Append("vw", 2);  // 21 + 2 reaches it
  EXPECT_EQ(trace.AssertionCount(), 1);
  EXPECT_EQ(text.Capacity(), 43);
  text.AppendChar('x');
  for (int length = text.GetLength(); length < text.Capacity(); ++length) text.AppendChar('y');
  const std::string full = text.Text();
  text.GetNextWord();
  trace.Clear();
  text.Append("z", 0);
  EXPECT_EQ(trace.AssertionFiles(), std::vector<std::string>{"KwSpeedyString.cpp"});
  EXPECT_EQ(text.Capacity(), 63) << "the length plus 20";
  EXPECT_EQ(text.CursorOffset(), 0);
  EXPECT_EQ(text.Text(), full);
  EXPECT_EQ(text.m_pData[text.GetLength()], 0);
}

}  // namespace
