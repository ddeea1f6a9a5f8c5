#include <gtest/gtest.h>

#include "core/CommandLine.h"

namespace {

using Words = std::vector<std::u16string>;

TEST(CommandLine, TheProgramIsTheFirstTokenQuotedOrUpToASpace) {
  struct Case {
    std::u16string line;
    std::u16string program;
    Words arguments;
  };
  const Case cases[] = {
      {u"\\Windows\\app.exe", u"\\Windows\\app.exe", {}},
      {u"\\Windows\\app.exe -a b", u"\\Windows\\app.exe", {u"-a", u"b"}},
      {u"  \\app.exe\t x", u"\\app.exe", {u"x"}},
      {u"\"\\Program Files\\App\\App.exe\" one \"two three\"", u"\\Program Files\\App\\App.exe",
       {u"one", u"two three"}},
      {u"\"\\Program Files\\x.exe", u"\\Program Files\\x.exe", {}},
      {u"\\Program Files\\x.exe", u"\\Program", {u"Files\\x.exe"}},
      {u"", u"", {}},
      {u"   ", u"", {}},
  };
  for (const Case& c : cases) {
    const platform::CommandLine split = platform::SplitCommandLine(c.line);
    EXPECT_EQ(split.program, c.program);
    EXPECT_EQ(split.arguments, c.arguments);
  }
}

TEST(CommandLine, ArgumentsSplitOnSpacesWithQuotesGrouping) {
  struct Case {
    std::u16string text;
    Words words;
  };
  const Case cases[] = {
      {u"a  b\tc", {u"a", u"b", u"c"}},
      {u"\"a b\" c", {u"a b", u"c"}},
      {u"x\"y z\"w", {u"xy zw"}},
      {u"\"\" a", {u"", u"a"}},
      {u"\\dir\\file \\\\server", {u"\\dir\\file", u"\\\\server"}},
      {u"'a b' $HOME;ls|x", {u"'a", u"b'", u"$HOME;ls|x"}},
      {u"\"open", {u"open"}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::SplitArguments(c.text), c.words);
}

}  // namespace
