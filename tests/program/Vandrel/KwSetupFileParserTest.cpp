#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KwSetupFileParser.h"
#include "core/Utf.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace {

using testing_support::TempFolder;
using testing_support::TraceCapture;
using Words = std::vector<std::string>;

Words WordsOf(const CArray<CString, const CString&>& list) {
  Words words;
  for (INT_PTR i = 0; i < list.GetSize(); i++) words.push_back(platform::Utf16ToUtf8(list.GetAt(i).Str()));
  return words;
}

class KwSetupFileParserTest : public ::testing::Test {
 protected:
  // Writes setup.txt with bytes and reads it. The ok flag starts false for every reading, so
  // that a reader that leaves it unwritten is caught.
  CKwSetupFileParser* Parse(const std::string& bytes) {
    m_folder.Write("setup.txt", bytes);
    m_ok = false;
    m_parser.reset(new CKwSetupFileParser(m_folder.DevicePath("setup.txt").c_str(), &m_ok));
    return m_parser.get();
  }

  TempFolder m_folder;
  std::unique_ptr<CKwSetupFileParser> m_parser;
  bool m_ok = false;
};

TEST_F(KwSetupFileParserTest, ReadsTheThreeListsOfTheExampleFile) {
  TraceCapture trace;
  const CKwSetupFileParser* parser =
      Parse("Users: #USERCHOICES Anna Bo\r\nCecilia #NOTE x y\r\n#GRIS 1 2 #USERCHOICES David");
  EXPECT_TRUE(m_ok);
  EXPECT_EQ(WordsOf(parser->m_aUserChoices), (Words{"Anna", "Bo", "Cecilia", "David"}));
  EXPECT_EQ(WordsOf(parser->m_aGris), (Words{"1", "2"}));
  EXPECT_EQ(WordsOf(parser->m_aHuff), Words{});
  EXPECT_EQ(parser->m_nLineCount, 2);
  // Only the words read outside a section are traced.
  EXPECT_EQ(trace.Lines(), (Words{"'Users:'\n", "'#USERCHOICES'\n", "'x'\n", "'y'\n", "'#GRIS'\n"}));
  for (const auto& record : trace.Records()) EXPECT_EQ(record.file, "KwSetupFileParser.cpp");
}

TEST_F(KwSetupFileParserTest, SectionsOpenAtKeysAndEndAtAnyHashWord) {
  struct Case {
    std::string text;
    Words users, gris, huff;
  };
  const Case cases[] = {
      {"#USERCHOICES Anna #USERCHOICES Bo", {"Anna", "Bo"}, {}, {}},
      {"#USERCHOICES Anna #NOTE Bo #HUFF 7", {"Anna"}, {}, {"7"}},
      {"#USERCHOICES", {}, {}, {}},
      {"#userchoices Anna #USERCHOICES: Bo", {}, {}, {}},
      {"#USERCHOICES Anna #gris Bo #GRIS 1", {"Anna"}, {"1"}, {}},
      {"Anna #HUFF #GRIS x #HUFF y z", {}, {"x"}, {"y", "z"}},
      {"\xEF\xBB\xBF#USERCHOICES Anna", {}, {}, {}},
      {"#USERCHOICES \xe5sa J\xf6rg \xc4nna", {"\xc3\xa5sa", "J\xc3\xb6rg", "\xc3\x84nna"}, {}, {}},
      {std::string("#USERCHOICES Anna\0Bo #GRIS 1", 28), {"Anna"}, {}, {}},
      {"#USERCHOICES\tAnna\nBo\rCecilia\r\nDavid\v\fEva", {"Anna", "Bo", "Cecilia", "David", "Eva"}, {}, {}},
      {"#USERCHOICES Anna Anna", {"Anna", "Anna"}, {}, {}},
      {"", {}, {}, {}},
      {" \r\n\t ", {}, {}, {}},
  };
  for (const Case& c : cases) {
    const CKwSetupFileParser* parser = Parse(c.text);
    EXPECT_TRUE(m_ok) << c.text;
    EXPECT_EQ(WordsOf(parser->m_aUserChoices), c.users) << c.text;
    EXPECT_EQ(WordsOf(parser->m_aGris), c.gris) << c.text;
    EXPECT_EQ(WordsOf(parser->m_aHuff), c.huff) << c.text;
  }
}

TEST_F(KwSetupFileParserTest, TheLineCountCountsCarriageReturnsOnly) {
  struct Case {
    std::string text;
    int lines;
  };
  for (const Case& c : {Case{"a\r\nb\r\nc", 2}, Case{"a\nb\nc\n", 1}, Case{"a\rb\rc\r", 3},
                        Case{"", 1}, Case{"a\r\0\r\r", 1}})
    EXPECT_EQ(Parse(c.text)->m_nLineCount, c.lines) << c.text;
}

TEST_F(KwSetupFileParserTest, OnlyTheFirst10000BytesAreRead) {
  const std::string key = "#USERCHOICES ";
  // A name that ends exactly at the 10,000th byte.
  const std::string exact = key + std::string(10000 - key.size() - 4, ' ') + "Anna";
  ASSERT_EQ(exact.size(), 10000u);
  EXPECT_EQ(WordsOf(Parse(exact)->m_aUserChoices), Words{"Anna"});
  EXPECT_EQ(WordsOf(Parse(exact + "Bo Cecilia")->m_aUserChoices), Words{"Anna"})
      << "a word across the 10,000th byte is cut there";
  EXPECT_EQ(WordsOf(Parse(exact.substr(0, 9998) + " Bo")->m_aUserChoices), (Words{"An", "B"}));
}

TEST_F(KwSetupFileParserTest, AWordLongerThan1023BytesIsCut) {
  const std::string name(5000, 'n');
  EXPECT_EQ(WordsOf(Parse("#USERCHOICES " + name + " Bo")->m_aUserChoices),
            (Words{std::string(1023, 'n'), "Bo"}));
}

TEST_F(KwSetupFileParserTest, TheFileIsFoundWithoutRegardToCase) {
  m_folder.Write("Setup.TXT", "#USERCHOICES Anna");
  bool ok = false;
  CKwSetupFileParser parser(m_folder.DevicePath("setup.txt").c_str(), &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(WordsOf(parser.m_aUserChoices), Words{"Anna"});
}

TEST_F(KwSetupFileParserTest, WhatCannotBeReadGivesEmptyListsAndFalse) {
  m_folder.Write("Folder/setup.txt/inside.txt", "#USERCHOICES Anna");
  const std::u16string paths[] = {
      m_folder.DevicePath("missing.txt"),
      m_folder.DevicePath("Folder\\setup.txt"),  // a folder in the file's place
      u"\\proc\\self\\mem",                      // opens, but its first read fails
  };
  for (const std::u16string& path : paths) {
    bool ok = true;
    CKwSetupFileParser parser(path.c_str(), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(parser.m_aUserChoices.GetSize() + parser.m_aGris.GetSize() + parser.m_aHuff.GetSize(), 0);
    EXPECT_EQ(parser.m_nLineCount, 0);
  }
  CKwSetupFileParser noFlag(m_folder.DevicePath("missing.txt").c_str(), nullptr);
}

TEST_F(KwSetupFileParserTest, BinaryJunkGivesWellFormedLists) {
  std::string junk;
  uint32_t seed = 12345;
  for (int i = 0; i < 30000; i++) {
    seed = seed * 1103515245 + 12345;
    junk += static_cast<char>((seed >> 16) & 0xFF);
    if (i % 97 == 0) junk += " #USERCHOICES ";
    if (i % 89 == 0) junk += "\r\n#GRIS\t";
  }
  for (const std::string& text : {junk, "#USERCHOICES " + junk}) {
    const CKwSetupFileParser* parser = Parse(text);
    EXPECT_TRUE(m_ok);
    for (const auto* list : {&parser->m_aUserChoices, &parser->m_aGris, &parser->m_aHuff}) {
      for (INT_PTR i = 0; i < list->GetSize(); i++) {
        const CString& word = list->GetAt(i);
        ASSERT_GT(word.GetLength(), 0);
        ASSERT_LE(word.GetLength(), 1023);
        ASSERT_NE(word.GetAt(0), u'#');
      }
    }
  }
}

}  // namespace
