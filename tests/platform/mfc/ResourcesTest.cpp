#include <gmock/gmock.h>

#include <map>
#include <vector>

#include "ResourceData.h"
#include "afxres.h"
#include "mfc/DialogTemplate.h"
#include "support/Canvas.h"
#include "support/FrameworkFixture.h"

namespace framework_tests {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::u16string LoadedString(UINT id) {
  WCHAR buffer[256];
  const int length = LoadStringW(NULL, id, buffer, 256);
  return std::u16string(buffer, length);
}

TEST(Resources, TheStringTableHoldsTheTemplateStringTheTitleAndTheMenuBarTexts) {
  EXPECT_EQ(LoadedString(128), u"Vandrel\n\nVandrel\n\n\nVandrel.Document\nVandrel.Document");
  EXPECT_EQ(LoadedString(57344), u"Vandrel");
  EXPECT_EQ(LoadedString(301), u"New");
  EXPECT_EQ(LoadedString(302), u"Menu");

  WCHAR buffer[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(LoadStringW(NULL, 57344, buffer, 4), 3) << "cut to the buffer";
  EXPECT_EQ(std::u16string(buffer), u"Van");
  const WCHAR* text = nullptr;
  EXPECT_EQ(LoadStringW(NULL, 57344, reinterpret_cast<LPWSTR>(&text), 0), 7);
  EXPECT_EQ(std::u16string(text, 7), u"Vandrel") << "the string itself, not terminated";

  EXPECT_EQ(LoadStringW(NULL, 129, buffer, 4), 0) << "a number without a string";
  EXPECT_EQ(GetLastError(), DWORD{ERROR_RESOURCE_NAME_NOT_FOUND});
  EXPECT_EQ(LoadStringW(NULL, 4000, buffer, 4), 0) << "a block without strings";

  CString loaded;
  EXPECT_TRUE(loaded.LoadString(302));
  EXPECT_EQ(loaded, _T("Menu"));
  EXPECT_FALSE(loaded.LoadString(129));
  EXPECT_TRUE(loaded.IsEmpty());
}

TEST(Resources, ResourcesAreFoundByNumberOrByNameWithoutRegardToCase) {
  EXPECT_EQ(FindResourceW(NULL, u"#128", RT_MENU),
            FindResourceW(NULL, MAKEINTRESOURCE(128), RT_MENU));
  const auto marker = ResourceData(u"hi_res_aware", u"ceux");
  ASSERT_EQ(marker.size(), 2u) << "the high-resolution marker";
  EXPECT_EQ(WordAt(marker, 0), 1u);
  EXPECT_EQ(ResourceData(u"HI_RES_AWARE", u"CEUX").data(), marker.data());

  EXPECT_EQ(FindResourceW(NULL, MAKEINTRESOURCE(128), MAKEINTRESOURCE(77)), HRSRC{NULL});
  EXPECT_EQ(GetLastError(), DWORD{ERROR_RESOURCE_TYPE_NOT_FOUND});
  EXPECT_EQ(FindResourceW(NULL, MAKEINTRESOURCE(4242), RT_DIALOG), HRSRC{NULL});
  EXPECT_EQ(GetLastError(), DWORD{ERROR_RESOURCE_NAME_NOT_FOUND});
  const HMODULE coredll = LoadLibraryW(u"coredll.dll");
  EXPECT_EQ(FindResourceW(coredll, MAKEINTRESOURCE(128), RT_MENU), HRSRC{NULL})
      << "only the executable has resources";
  FreeLibrary(coredll);
  EXPECT_EQ(LoadResource(NULL, reinterpret_cast<HRSRC>(0x1234)), HGLOBAL{NULL});
  EXPECT_EQ(SizeofResource(NULL, reinterpret_cast<HRSRC>(0x1234)), 0u);
}

TEST(Resources, TheAboutBoxesHaveTheirCaptionFontAndControls) {
  const auto data = ResourceData(MAKEINTRESOURCE(100), RT_DIALOG);
  ASSERT_FALSE(data.empty());
  EXPECT_EQ(DwordAt(data, 0), 0x80C00048u) << "DS_SETFONT | DS_FIXEDSYS | WS_POPUP | WS_CAPTION";
  EXPECT_EQ(DwordAt(data, 4), 0u);
  EXPECT_EQ(WordAt(data, 8), 3u) << "three controls";

  struct Control {
    WORD id;
    RECT units;
    const char16_t* title;
    DWORD style;
  };
  const DWORD icon = WS_CHILD | WS_VISIBLE | SS_ICON | SS_REALSIZEIMAGE;
  const DWORD text = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
  const struct {
    UINT id;
    RECT units;
    std::vector<Control> controls;
  } dialogs[] = {
      {100,
       {0, 0, 156, 129},
       {{201, {12, 12, 33, 32}, u"#128", icon},
        {202, {12, 36, 82, 44}, u"Vandrel Version 1.0", text | SS_NOPREFIX},
        {203, {12, 48, 78, 56}, u"Ett steg i taget", text}}},
      {200,
       {0, 0, 210, 129},
       {{201, {12, 12, 33, 32}, u"#128", icon},
        {202, {48, 12, 114, 20}, u"Vandrel Version 1.0", text | SS_NOPREFIX},
        {203, {48, 24, 114, 32}, u"Ett steg i taget", text}}},
  };
  for (const auto& expected : dialogs) {
    SCOPED_TRACE(expected.id);
    const auto dialog = platform::LoadDialogTemplate(NULL, MAKEINTRESOURCE(expected.id));
    ASSERT_TRUE(dialog.has_value());
    EXPECT_TRUE(EqualRect(&dialog->units, &expected.units));
    EXPECT_EQ(dialog->title, u"About Vandrel");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->face, u"MS Shell Dlg");
    ASSERT_EQ(dialog->items.size(), expected.controls.size());
    for (size_t i = 0; i < expected.controls.size(); ++i) {
      const platform::DialogItem& item = dialog->items[i];
      EXPECT_EQ(item.id, expected.controls[i].id);
      EXPECT_TRUE(EqualRect(&item.units, &expected.controls[i].units)) << item.id;
      EXPECT_EQ(item.className, u"static");
      EXPECT_EQ(item.title, expected.controls[i].title);
      EXPECT_EQ(item.style, expected.controls[i].style) << item.id;
    }
  }
}

struct IconEntry {
  int size;
  int bits;
  bool operator==(const IconEntry&) const = default;
};

std::vector<IconEntry> GroupEntries(UINT id) {
  const auto group = ResourceData(MAKEINTRESOURCE(id), RT_GROUP_ICON);
  std::vector<IconEntry> entries;
  for (uint32_t i = 0; group.size() >= 6 && i < WordAt(group, 4); ++i) {
    const size_t entry = 6 + 14 * i;
    const int size = group[entry];
    entries.push_back(IconEntry{size, int(WordAt(group, entry + 6))});
    // The image it names: a bitmap of that size (its height counts the mask too) and depth.
    const auto image = ResourceData(MAKEINTRESOURCE(WordAt(group, entry + 12)), RT_ICON);
    EXPECT_EQ(image.size(), DwordAt(group, entry + 8));
    EXPECT_EQ(DwordAt(image, 4), uint32_t(size));
    EXPECT_EQ(DwordAt(image, 8), uint32_t(2 * size));
    EXPECT_EQ(int(WordAt(image, 14)), entries.back().bits);
  }
  return entries;
}

TEST(Resources, TheIconGroupsHoldTheirImages) {
  EXPECT_THAT(GroupEntries(128),
              ElementsAre(IconEntry{48, 4}, IconEntry{48, 8}, IconEntry{48, 24}, IconEntry{32, 4},
                          IconEntry{32, 8}, IconEntry{32, 24}, IconEntry{16, 4}, IconEntry{16, 8},
                          IconEntry{16, 24}));
  EXPECT_THAT(GroupEntries(129), ElementsAre(IconEntry{32, 4}, IconEntry{16, 4}));
}

class LoadedIcons : public testing_support::WindowTest {};

// On this 480 x 640 screen the icon size is 64: the 48-pixel image is the nearest, and of its
// three the 24-bit one is drawn.
TEST_F(LoadedIcons, TheDeepestImageNearestTheDisplaysIconSizeIsDrawnThroughItsMask) {
  const HICON icon = LoadIconW(NULL, MAKEINTRESOURCE(128));
  ASSERT_NE(icon, HICON{NULL});
  EXPECT_EQ(LoadIconW(AfxGetInstanceHandle(), u"#128"), icon) << "a shared icon";
  testing_support::Canvas canvas(64, 64);
  EXPECT_TRUE(DrawIcon(canvas.Dc(), 4, 4, icon));
  RECT inked{64, 64, 0, 0};
  for (const POINT& p : canvas.Inked()) {
    inked.left = std::min(inked.left, p.x), inked.top = std::min(inked.top, p.y);
    inked.right = std::max(inked.right, p.x + 1), inked.bottom = std::max(inked.bottom, p.y + 1);
  }
  EXPECT_TRUE(EqualRect(&inked, std::array<RECT, 1>{RECT{6, 6, 50, 50}}.data()))
      << inked.left << "," << inked.top << " - " << inked.right << "," << inked.bottom;
  EXPECT_EQ(canvas.ColorAt(4 + 24, 4 + 6), RGB(0x2E, 0x9B, 0x3A)) << "the exact green: 24 bits";
  EXPECT_EQ(canvas.ColorAt(4, 4), RGB(0xFF, 0xFF, 0xFF)) << "the mask keeps the corner";

  EXPECT_EQ(LoadIconW(NULL, MAKEINTRESOURCE(130)), HICON{NULL});
  EXPECT_FALSE(DrawIcon(canvas.Dc(), 0, 0, reinterpret_cast<HICON>(0x4242)));
}

TEST(Resources, TheAcceleratorsBindControlKeysToTheEditCommandsAndFileNew) {
  const HACCEL table = LoadAcceleratorsW(NULL, MAKEINTRESOURCE(128));
  ASSERT_NE(table, HACCEL{NULL});
  EXPECT_EQ(LoadAcceleratorsW(NULL, u"#128"), table);
  ACCEL entries[8];
  ASSERT_EQ(CopyAcceleratorTableW(table, NULL, 0), 5);
  ASSERT_EQ(CopyAcceleratorTableW(table, entries, 8), 5);
  const std::pair<WORD, WORD> expected[] = {{'N', ID_FILE_NEW},
                                            {'Z', ID_EDIT_UNDO},
                                            {'X', ID_EDIT_CUT},
                                            {'C', ID_EDIT_COPY},
                                            {'V', ID_EDIT_PASTE}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(entries[i].fVirt, FVIRTKEY | FCONTROL) << i;
    EXPECT_EQ(entries[i].key, expected[i].first) << i;
    EXPECT_EQ(entries[i].cmd, expected[i].second) << i;
  }
  EXPECT_EQ(CopyAcceleratorTableW(table, entries, 2), 2);
  EXPECT_EQ(CopyAcceleratorTableW(reinterpret_cast<HACCEL>(0x99), entries, 2), 0);
  EXPECT_EQ(LoadAcceleratorsW(NULL, MAKEINTRESOURCE(129)), HACCEL{NULL});
}

// The menu as text: items separated by commas, a pop-up's items in braces.
std::string MenuText(std::span<const unsigned char> data, size_t& at) {
  std::string text;
  for (bool last = false; !last && at < data.size();) {
    const uint32_t flags = WordAt(data, at);
    at += 2;
    last = flags & 0x80;
    const uint32_t id = flags & 0x10 ? 0 : WordAt(data, at);
    if (!(flags & 0x10)) at += 2;
    text += platform::Utf16ToUtf8(TextAt(data, at));
    if (flags & 0x10)
      text += "{" + MenuText(data, at) + "}";
    else
      text += "=" + std::to_string(id);
    if (!last) text += ",";
  }
  return text;
}

TEST(Resources, TheMenuToolbarAndMenuBarThatNothingShowsAreThere) {
  const auto menu = ResourceData(MAKEINTRESOURCE(128), RT_MENU);
  size_t at = 4;
  ASSERT_GT(menu.size(), at);
  EXPECT_EQ(DwordAt(menu, 0), 0u) << "the menu's header";
  EXPECT_EQ(MenuText(menu, at),
            "Menu{File{Save=57603},Edit{Undo=57643,Cut=57635,Copy=57634,Paste=57637},"
            "Tools{About Vandrel...=57664}}");
  EXPECT_EQ(at, menu.size());

  const auto toolbar = ResourceData(MAKEINTRESOURCE(128), RT_TOOLBAR);
  std::vector<uint32_t> words;
  for (size_t i = 0; i + 2 <= toolbar.size(); i += 2) words.push_back(WordAt(toolbar, i));
  EXPECT_THAT(words,
              ElementsAre(1, 16, 16, 5, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_APP_ABOUT))
      << "version, button size, count, then the buttons and a separator";

  const auto bitmap = ResourceData(MAKEINTRESOURCE(128), RT_BITMAP);
  EXPECT_EQ(DwordAt(bitmap, 4), 64u) << "four buttons of 16 pixels";
  EXPECT_EQ(DwordAt(bitmap, 8), 16u);
  EXPECT_EQ(bitmap.size(), 40u + 64u + 32u * 16u) << "header, 16 colours, 4-bit rows";

  const auto bar = ResourceData(MAKEINTRESOURCE(128), RT_RCDATA);
  words.clear();
  for (size_t i = 0; i + 2 <= bar.size(); i += 2) words.push_back(WordAt(bar, i));
  EXPECT_THAT(words, ElementsAre(128, 2, 0xFFFE, ID_FILE_NEW, 0x04, 0x10, 301, 0, 0xFFFF, 0xFFFE,
                                 40001, 0x04, 0x18, 302, 0, 0))
      << "the menu, two buttons: a New button, and a Menu button on the menu's first pop-up";
}

// A node of the version resource: its key, its value (text or bytes) and its children.
struct VersionNode {
  std::u16string key;
  std::u16string text;
  std::vector<uint32_t> words;
  std::map<std::u16string, VersionNode> children;
};

VersionNode ReadVersionNode(std::span<const unsigned char> data, size_t start) {
  VersionNode node;
  const size_t end = start + WordAt(data, start);
  const uint32_t valueLength = WordAt(data, start + 2);
  const bool isText = WordAt(data, start + 4) == 1;
  size_t at = start + 6;
  node.key = TextAt(data, at);
  at = (at + 3) & ~size_t{3};
  const size_t valueBytes = isText ? valueLength * 2 : valueLength;
  if (isText && valueLength) {
    size_t text = at;
    node.text = TextAt(data, text);
  } else {
    for (size_t i = 0; i + 2 <= valueBytes; i += 2) node.words.push_back(WordAt(data, at + i));
  }
  for (at = (at + valueBytes + 3) & ~size_t{3}; at < end;
       at = (at + WordAt(data, at) + 3) & ~size_t{3}) {
    VersionNode child = ReadVersionNode(data, at);
    node.children[child.key] = child;
  }
  return node;
}

TEST(Resources, TheVersionResourceNamesVersionOneAndTheExecutable) {
  const auto data = ResourceData(MAKEINTRESOURCE(VS_VERSION_INFO), RT_VERSION);
  ASSERT_FALSE(data.empty());
  VersionNode root = ReadVersionNode(data, 0);
  EXPECT_EQ(root.key, u"VS_VERSION_INFO");
  ASSERT_EQ(root.words.size(), 26u) << "the fixed part";
  const auto dword = [&](int i) { return root.words[2 * i] | root.words[2 * i + 1] << 16; };
  EXPECT_EQ(dword(0), 0xFEEF04BDu);
  EXPECT_EQ(dword(2), 0x00010000u) << "file version 1.0";
  EXPECT_EQ(dword(3), 0x00000001u) << "file version .0.1";
  EXPECT_EQ(dword(4), 0x00010000u) << "product version 1.0";
  EXPECT_EQ(dword(5), 0x00000001u);
  EXPECT_EQ(dword(9), 1u) << "an application";
  const VersionNode& strings = root.children[u"StringFileInfo"].children[u"040904e4"];
  EXPECT_EQ(strings.children.at(u"InternalName").text, u"Vandrel.exe");
  EXPECT_EQ(strings.children.at(u"OriginalFilename").text, u"Vandrel.exe");
  EXPECT_EQ(strings.children.at(u"FileVersion").text, u"1, 0, 0, 1");
  EXPECT_THAT(root.children[u"VarFileInfo"].children[u"Translation"].words,
              ElementsAre(0x0409, 1252))
      << "US English, code page 1252";
}

}  // namespace
}  // namespace framework_tests
