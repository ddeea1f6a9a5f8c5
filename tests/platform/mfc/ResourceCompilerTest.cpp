#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "Script.h"
#include "support/TempFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> bytes;
  for (uint32_t w : words) bytes.push_back(uint8_t(w)), bytes.push_back(uint8_t(w >> 8));
  return bytes;
}

class ResourceCompiler : public ::testing::Test {
 protected:
  // Compiles the script text (as script.rc of a fresh folder, with the layer's headers).
  std::vector<rc::Resource> Compile(const std::string& script,
                                    std::vector<std::string> defines = {}) {
    const std::string path = m_folder.Write("script.rc", script).string();
    rc::Options options;
    options.includeDirs = {VANDREL_PLATFORM_HEADERS};
    options.defines = std::move(defines);
    return rc::CompileScript(path, options);
  }
  // The data of the only resource of the script.
  std::vector<uint8_t> Data(const std::string& script, std::vector<std::string> defines = {}) {
    const std::vector<rc::Resource> resources = Compile(script, std::move(defines));
    EXPECT_EQ(resources.size(), 1u);
    return resources.empty() ? std::vector<uint8_t>{} : resources[0].data;
  }

  testing_support::TempFolder m_folder;
};

TEST_F(ResourceCompiler, TheApplicationsScriptGivesItsResourcesInSwedish) {
  rc::Options options;
  options.includeDirs = {VANDREL_RESOURCE_IMAGES, VANDREL_PLATFORM_HEADERS};
  const std::vector<rc::Resource> resources = rc::CompileScript(VANDREL_SCRIPT, options);
  std::set<std::pair<std::string, std::string>> found;
  for (const rc::Resource& resource : resources) {
    EXPECT_EQ(resource.language, 0x041D) << "Swedish (Sweden)";
    const auto key = [](const rc::Key& k) {
      return k.text.empty() ? std::to_string(k.number) : std::string(k.text.begin(), k.text.end());
    };
    EXPECT_TRUE(found.emplace(key(resource.type), key(resource.name)).second) << "once each";
  }
  std::set<std::pair<std::string, std::string>> expected = {
      {"14", "128"}, {"14", "129"}, {"2", "128"}, {"241", "128"}, {"4", "128"},
      {"9", "128"},  {"5", "100"},  {"5", "200"}, {"10", "128"},  {"CEUX", "HI_RES_AWARE"},
      {"16", "1"},   {"6", "9"},    {"6", "19"},  {"6", "3585"}};
  for (int image = 1; image <= 11; ++image) expected.emplace("3", std::to_string(image));
  EXPECT_EQ(found, expected);
}

TEST_F(ResourceCompiler, ExpressionsNamesAndStringsBecomeTheirValues) {
  const struct {
    const char* data;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"1 + 2 * 3, (1 + 2) * 3", Words({7, 9})},
      {"0x10 | 0x01, ~0 & 0xFF, -2, 1 << 4, 10 / 3, 10 % 3", Words({0x11, 0xFF, 0xFFFE, 16, 3, 1})},
      {"TWO, BOTH", Words({2, 3})},
      {"7L", Words({7, 0})},
      {"TWO | 0x10000L", Words({2, 1})},
      {"\"ab\" \"c\"", {'a', 'b', 'c'}},
      {"\"\\\"q\\\"\\n\", \"x\"\"y\"", {'"', 'q', '"', '\n', 'x', '"', 'y'}},
      {"\"caf\xC3\xA9\"", {'c', 'a', 'f', 0xE9}},
      {"L\"\xC3\xA9!\"", Words({0xE9, '!'})},
  };
  for (const auto& c : cases) {
    const std::string script = std::string("#define ONE 1\n#define TWO (ONE + ONE)\n") +
                               "#define BOTH (ONE | TWO)\n1 RCDATA\nBEGIN\n  " + c.data + "\nEND\n";
    EXPECT_EQ(Data(script), c.bytes) << c.data;
  }
}

TEST_F(ResourceCompiler, NamesWithoutValuesAreNamesInUpperCase) {
  const std::vector<rc::Resource> resources = Compile(
      "hello RCDATA { 1 }\n\"World\" MyType { 2 }\n#define NUMBERED 5\nNUMBERED RCDATA { 3 }\n");
  ASSERT_EQ(resources.size(), 3u);
  EXPECT_EQ(resources[0].name.text, u"HELLO");
  EXPECT_EQ(resources[0].type, (rc::Key{10, {}}));
  EXPECT_EQ(resources[1].name.text, u"WORLD");
  EXPECT_EQ(resources[1].type.text, u"MYTYPE");
  EXPECT_EQ(resources[2].name, (rc::Key{5, {}}));
}

TEST_F(ResourceCompiler, ConditionsChooseTheLinesThatCount) {
  const std::string script =
      "#if defined(CHOSEN) && !defined NEVER\n"
      "#define VALUE 1\n"
      "#elif __has_include(\"afxres.h\")\n"
      "#define VALUE 2\n"
      "#else\n"
      "#define VALUE 3\n"
      "#endif\n"
      "#ifdef NEVER\n#if 1\n#error not read\n#endif\n#endif\n"
      "#if __has_include(<nosuch.h>)\n#define HAS 1\n#else\n#define HAS 0\n#endif\n"
      "#define MACRO(x) x\n"
      "1 RCDATA { VALUE, HAS }\n";
  EXPECT_EQ(Data(script, {"CHOSEN"}), Words({1, 0}));
  EXPECT_EQ(Data(script), Words({2, 0}));
}

TEST_F(ResourceCompiler, StylesTakeNotAndStatementsAddTheirOwnStyles) {
  const std::vector<uint8_t> dialog = Data(
      "#include \"windows.h\"\n"
      "1 DIALOG 1, 2, 30, 40\nCAPTION \"C\"\nBEGIN\n"
      "  LTEXT \"a\", 7, 0, 0, 10, 8, NOT WS_GROUP | SS_NOPREFIX\n"
      "END\n");
  ASSERT_GE(dialog.size(), 30u);
  const auto dword = [&](size_t at) {
    return uint32_t(dialog[at] | dialog[at + 1] << 8 | dialog[at + 2] << 16 |
                    uint32_t(dialog[at + 3]) << 24);
  };
  EXPECT_EQ(dword(0), 0x80880000u | 0x00C00000u)
      << "the default style, and WS_CAPTION for the caption";
  // The header (18 bytes), no menu and class (4), the caption "C" (4), then the control on a
  // double word.
  EXPECT_EQ(dword(28), 0x50000000u | 0x80u)
      << "WS_CHILD | WS_VISIBLE | SS_NOPREFIX, without WS_GROUP";
}

TEST_F(ResourceCompiler, AFaultIsReportedWithItsFileAndLine) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"1 RCDATA\nBEGIN\n  UNKNOWN\nEND\n", "script.rc:3: error: undefined name UNKNOWN"},
      {"STRINGTABLE\nBEGIN\n  1 \"open\nEND\n", "script.rc:3: error: unterminated string"},
      {"1 MENU\n  POPUP \"x\"\n", "script.rc:2: error: BEGIN expected"},
      {"STRINGTABLE\nBEGIN\n 5 \"a\"\n 5 \"b\"\nEND\n",
       "script.rc:4: error: string 5 defined twice"},
      {"1 RCDATA { 1 }\n1 RCDATA { 2 }\n", "resource defined twice"},
      {"1 ICON \"missing.ico\"\n", "script.rc:1: error: cannot find missing.ico"},
      {"#include \"missing.h\"\n", "script.rc:1: error: cannot find missing.h"},
      {"#if 1\n1 RCDATA { 1 }\n", "error: #if without #endif"},
      {"#endif\n", "script.rc:1: error: #endif without #if"},
      {"#warning x\n", "script.rc:1: error: unknown directive #warning"},
      {"1 RCDATA { 0x }\n", "script.rc:1: error: bad hexadecimal number"},
      {"1 RCDATA { 5 / 0 }\n", "script.rc:1: error: division by zero"},
      {"#define LOOP (LOOP + 1)\n1 RCDATA { LOOP }\n", "expands without end"},
      {"1 DIALOG 0, 0, 1, 1\nBEGIN\n  BUTTON \"x\", 1, 0, 0, 1, 1\nEND\n",
       "script.rc:3: error: control expected, not BUTTON"},
  };
  for (const auto& c : cases) {
    try {
      Compile(c.script);
      ADD_FAILURE() << "no fault found in " << c.script;
    } catch (const rc::Error& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.script;
    }
  }
}

TEST_F(ResourceCompiler, TheFilesAResourceNamesMustBeWhatTheyClaim) {
  m_folder.Write("bad.ico", "not an icon");
  m_folder.Write("bad.bmp", "BM");
  for (const char* script : {"1 ICON \"bad.ico\"\n", "1 BITMAP \"bad.bmp\"\n"}) {
    try {
      Compile(script);
      ADD_FAILURE() << script;
    } catch (const rc::Error& error) {
      EXPECT_THAT(error.what(), HasSubstr("script.rc:1: error:")) << script;
    }
  }
}

TEST_F(ResourceCompiler, TheSourceRegistersEveryResource) {
  const std::string source = rc::WriteSource(Compile("named CUSTOM { 1 }\n2 RCDATA { \"\" }\n"));
  EXPECT_THAT(source, HasSubstr("#include \"resource/ResourceTable.h\""));
  EXPECT_THAT(source, HasSubstr("{{0, kType0}, {0, kName0}, 1033, kData0, 2}"));
  EXPECT_THAT(source, HasSubstr("{{10, nullptr}, {2, nullptr}, 1033, nullptr, 0}")) << "no data";
  EXPECT_THAT(source, HasSubstr("ResourceRegistration s_registration(kEntries)"));
}

}  // namespace
