// The statements of a script: LANGUAGE, STRINGTABLE, and resources named by a number or a
// name with their type: ICON, BITMAP, MENU, DIALOG, ACCELERATORS, TOOLBAR, VERSIONINFO,
// RCDATA, or a type of the script's own with its data in a block.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "Formats.h"
#include "Preprocessor.h"
#include "Script.h"
#include "core/CodePage.h"

namespace rc {
namespace {

constexpr uint16_t kIconType = 3;
constexpr uint16_t kBitmapType = 2;
constexpr uint16_t kMenuType = 4;
constexpr uint16_t kDialogType = 5;
constexpr uint16_t kStringType = 6;
constexpr uint16_t kAcceleratorType = 9;
constexpr uint16_t kRawDataType = 10;
constexpr uint16_t kIconGroupType = 14;
constexpr uint16_t kVersionType = 16;
constexpr uint16_t kToolbarType = 241;
constexpr uint16_t kDefaultLanguage = 0x0409;

// Window, dialog and static styles the statements add by themselves.
constexpr uint32_t kChild = 0x40000000;
constexpr uint32_t kVisible = 0x10000000;
constexpr uint32_t kGroup = 0x00020000;
constexpr uint32_t kPopup = 0x80000000;
constexpr uint32_t kBorder = 0x00800000;
constexpr uint32_t kSysMenu = 0x00080000;
constexpr uint32_t kCaption = 0x00C00000;
constexpr uint32_t kSetFont = 0x40;
constexpr uint32_t kStaticLeft = 0x0, kStaticCenter = 0x1, kStaticRight = 0x2, kStaticIcon = 0x3;
constexpr uint16_t kStaticClass = 0x82;

const char* const kMemoryOptions[] = {"DISCARDABLE", "MOVEABLE",   "FIXED",  "PURE",     "IMPURE",
                                      "PRELOAD",     "LOADONCALL", "SHARED", "NONSHARED"};

const std::map<std::string, uint16_t>& ControlClasses() {
  static const std::map<std::string, uint16_t> s_classes = {
      {"BUTTON", 0x80},  {"EDIT", 0x81},      {"STATIC", 0x82},
      {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
  return s_classes;
}

std::u16string Upper(const std::u16string& text) {
  std::u16string upper = text;
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return upper;
}

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::vector<uint8_t> ReadBinary(const std::string& path, const Token& at) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) throw Error(*at.file, at.line, "cannot read " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(stream), {});
}

class Parser {
 public:
  Parser(std::vector<Token> tokens, Preprocessor& preprocessor)
      : m_tokens(std::move(tokens)),
        m_preprocessor(preprocessor),
        m_macros(preprocessor.Definitions()) {}

  std::vector<Resource> Run() {
    while (m_pos < m_tokens.size()) Statement();
    for (const auto& [where, strings] : m_strings)
      Add(Key{kStringType, {}}, Key{static_cast<uint16_t>(where.second + 1), {}},
          EncodeStringBlock(strings), where.first);
    return std::move(m_resources);
  }

 private:
  // Reading tokens.
  const Token& Peek() const {
    if (m_pos >= m_tokens.size()) {
      const Token& last = m_tokens.back();
      throw Error(*last.file, last.line, "unexpected end of the script");
    }
    return m_tokens[m_pos];
  }
  bool AtEnd() const { return m_pos >= m_tokens.size(); }
  const Token& Next() {
    const Token& token = Peek();
    ++m_pos;
    return token;
  }
  [[noreturn]] void Fail(const Token& at, const std::string& message) const {
    throw Error(*at.file, at.line, message);
  }
  bool NextIs(const char* text) const {
    if (AtEnd()) return false;
    const Token& token = m_tokens[m_pos];
    return token.kind == TokenKind::Identifier
               ? IsKeyword(token, text)
               : token.kind == TokenKind::Punct && token.text == text;
  }
  bool Accept(const char* text) {
    if (!NextIs(text)) return false;
    ++m_pos;
    return true;
  }
  void Expect(const char* text) {
    if (!Accept(text)) Fail(Peek(), std::string("'") + text + "' expected");
  }
  void Comma() { Expect(","); }
  bool Begin() { return Accept("BEGIN") || Accept("{"); }
  void ExpectBegin() {
    if (!Begin()) Fail(Peek(), "BEGIN expected");
  }
  bool End() { return Accept("END") || Accept("}"); }

  Value Number() {
    const Token& at = Peek();
    if (!StartsExpression(at, m_macros)) {
      if (at.kind == TokenKind::Identifier) Fail(at, "undefined name " + at.text);
      Fail(at, "number expected");
    }
    return Evaluate(m_tokens, m_pos, m_macros, false);
  }
  uint16_t Word() { return static_cast<uint16_t>(Number().number); }
  int16_t Coordinate() { return static_cast<int16_t>(Number().number); }
  std::u16string String() {
    const Token& token = Next();
    if (token.kind != TokenKind::String) Fail(token, "string expected");
    return token.string;
  }
  // Style terms joined by |, where NOT takes a term's bits away.
  uint32_t Style(uint32_t style) {
    do {
      const bool remove = Accept("NOT");
      const Token& at = Peek();
      if (!StartsExpression(at, m_macros))
        Fail(at, at.kind == TokenKind::Identifier ? "undefined name " + at.text : "style expected");
      const uint32_t term = EvaluateStyleTerm(m_tokens, m_pos, m_macros).number;
      style = remove ? style & ~term : style | term;
    } while (Accept("|"));
    return style;
  }
  void SkipMemoryOptions() {
    while (!AtEnd() && std::any_of(std::begin(kMemoryOptions), std::end(kMemoryOptions),
                                   [&](const char* option) { return NextIs(option); }))
      ++m_pos;
  }

  // A resource's name: a number, or a name (in upper case) that no macro gives a value.
  Key Name() {
    const Token& token = Peek();
    if (StartsExpression(token, m_macros)) return Key{Word(), {}};
    ++m_pos;
    if (token.kind == TokenKind::Identifier) return Key{0, Upper(Ascii(token.text))};
    if (token.kind == TokenKind::String) return Key{0, Upper(token.string)};
    Fail(token, "resource name expected");
  }

  // A type word, as a macro may give it (SHMENUBAR for RCDATA).
  std::string TypeWord(const Token& token) const {
    const auto macro = m_macros.find(token.text);
    if (macro != m_macros.end() && macro->second.size() == 1 &&
        macro->second[0].kind == TokenKind::Identifier)
      return macro->second[0].text;
    return token.text;
  }

  void Add(Key type, Key name, std::vector<uint8_t> data, uint16_t language) {
    for (const Resource& existing : m_resources)
      if (existing.type == type && existing.name == name && existing.language == language)
        throw Error(*m_tokens[std::min(m_pos, m_tokens.size() - 1)].file,
                    m_tokens[std::min(m_pos, m_tokens.size() - 1)].line, "resource defined twice");
    m_resources.push_back(Resource{std::move(type), std::move(name), language, std::move(data)});
  }

  void Statement() {
    if (Accept("LANGUAGE")) {
      const uint16_t primary = Word();
      Comma();
      const uint16_t sub = Word();
      m_language = static_cast<uint16_t>(sub << 10 | primary);
      return;
    }
    if (Accept("STRINGTABLE")) {
      StringTable();
      return;
    }
    const Key name = Name();
    const Token& typeToken = Next();
    Key type;
    std::string word;
    if (typeToken.kind == TokenKind::Identifier) {
      word = TypeWord(typeToken);
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (typeToken.kind == TokenKind::String) {
      type.text = Upper(typeToken.string);
    } else {
      --m_pos;
      type.number = Word();
    }
    SkipMemoryOptions();
    if (word == "ICON")
      Icon(name);
    else if (word == "BITMAP")
      Add(Key{kBitmapType, {}}, name, Bitmap(), m_language);
    else if (word == "MENU")
      Add(Key{kMenuType, {}}, name, EncodeMenu(MenuItems()), m_language);
    else if (word == "DIALOG")
      Add(Key{kDialogType, {}}, name, EncodeDialog(DialogStatement()), m_language);
    else if (word == "ACCELERATORS")
      Add(Key{kAcceleratorType, {}}, name, Accelerators(), m_language);
    else if (word == "TOOLBAR")
      Add(Key{kToolbarType, {}}, name, Toolbar(), m_language);
    else if (word == "VERSIONINFO")
      Add(Key{kVersionType, {}}, name, Version(), m_language);
    else if (word == "RCDATA")
      Add(Key{kRawDataType, {}}, name, RawData(), m_language);
    else {
      if (!word.empty()) type.text = Ascii(word);
      Add(type, name, RawData(), m_language);
    }
  }

  void StringTable() {
    SkipMemoryOptions();
    ExpectBegin();
    while (!End()) {
      const Token& at = Peek();
      const uint16_t id = Word();
      Accept(",");
      std::u16string text = String();
      auto& block = m_strings[{m_language, id / 16}];
      if (block.count(id % 16)) Fail(at, "string " + std::to_string(id) + " defined twice");
      block[id % 16] = std::move(text);
    }
  }

  std::string FileName() {
    const Token& token = Peek();
    const std::u16string name = String();
    return m_preprocessor.FindFile(std::string(name.begin(), name.end()), token);
  }

  void Icon(const Key& name) {
    const Token& at = Peek();
    const std::string path = FileName();
    IconGroup icon = SplitIconFile(ReadBinary(path, at), m_nextIconId, path, *at.file, at.line);
    for (std::vector<uint8_t>& image : icon.images)
      Add(Key{kIconType, {}}, Key{m_nextIconId++, {}}, std::move(image), m_language);
    Add(Key{kIconGroupType, {}}, name, std::move(icon.group), m_language);
  }

  std::vector<uint8_t> Bitmap() {
    const Token& at = Peek();
    const std::string path = FileName();
    return BitmapResource(ReadBinary(path, at), path, *at.file, at.line);
  }

  std::vector<MenuItem> MenuItems() {
    ExpectBegin();
    std::vector<MenuItem> items;
    while (!End()) {
      MenuItem item;
      if (Accept("POPUP")) {
        item.isPopup = true;
        item.text = String();
        item.popup = MenuItems();
      } else if (Accept("MENUITEM")) {
        if (Accept("SEPARATOR")) {
          item.separator = true;
        } else {
          item.text = String();
          Comma();
          item.id = Word();
        }
      } else {
        Fail(Peek(), "POPUP or MENUITEM expected");
      }
      items.push_back(std::move(item));
    }
    return items;
  }

  Dialog DialogStatement() {
    Dialog dialog;
    dialog.x = Coordinate();
    Comma();
    dialog.y = Coordinate();
    Comma();
    dialog.cx = Coordinate();
    Comma();
    dialog.cy = Coordinate();
    bool styled = false;
    for (;;) {
      if (Accept("STYLE")) {
        dialog.style = Style(0);
        styled = true;
      } else if (Accept("EXSTYLE")) {
        dialog.exStyle = Style(0);
      } else if (Accept("CAPTION")) {
        dialog.caption = String();
      } else if (Accept("FONT")) {
        dialog.hasFont = true;
        dialog.pointSize = Word();
        Comma();
        dialog.face = String();
      } else {
        break;
      }
    }
    if (!styled) dialog.style = kPopup | kBorder | kSysMenu;
    if (dialog.hasFont) dialog.style |= kSetFont;
    if (!dialog.caption.empty()) dialog.style |= kCaption;
    ExpectBegin();
    while (!End()) dialog.controls.push_back(Control());
    return dialog;
  }

  // LTEXT, CTEXT and RTEXT "text", id, x, y, cx, cy [, style [, exstyle]];
  // ICON name, id, x, y [, cx, cy [, style [, exstyle]]];
  // CONTROL "text", id, class, style, x, y, cx, cy [, exstyle].
  DialogControl Control() {
    const Token& keyword = Next();
    DialogControl control;
    control.className = NameOrNumber{true, kStaticClass, {}};
    uint32_t style = kChild | kVisible;
    const bool text =
        IsKeyword(keyword, "LTEXT") || IsKeyword(keyword, "CTEXT") || IsKeyword(keyword, "RTEXT");
    if (text) {
      control.title.text = String();
      style |= kGroup | (IsKeyword(keyword, "CTEXT")   ? kStaticCenter
                         : IsKeyword(keyword, "RTEXT") ? kStaticRight
                                                       : kStaticLeft);
    } else if (IsKeyword(keyword, "ICON")) {
      if (Peek().kind == TokenKind::String)
        control.title.text = String();
      else
        control.title = NameOrNumber{true, Word(), {}};
      style |= kStaticIcon;
    } else if (IsKeyword(keyword, "CONTROL")) {
      control.title.text = String();
    } else {
      Fail(keyword, "control expected, not " + keyword.text);
    }
    Comma();
    control.id = Word();
    Comma();
    if (IsKeyword(keyword, "CONTROL")) {
      const std::u16string className = String();
      const std::u16string upper = Upper(className);
      const auto known = ControlClasses().find(std::string(upper.begin(), upper.end()));
      control.className = known == ControlClasses().end() ? NameOrNumber{false, 0, className}
                                                          : NameOrNumber{true, known->second, {}};
      Comma();
      style = Style(style);
      Comma();
    }
    control.x = Coordinate();
    Comma();
    control.y = Coordinate();
    const bool sized = !IsKeyword(keyword, "ICON") || NextIs(",");
    if (sized) {
      Comma();
      control.cx = Coordinate();
      Comma();
      control.cy = Coordinate();
    }
    if (!IsKeyword(keyword, "CONTROL") && Accept(",")) style = Style(style);
    if (Accept(",")) control.exStyle = Style(0);
    control.style = style;
    return control;
  }

  // "key", id [, ASCII | VIRTKEY] [, NOINVERT] [, ALT] [, SHIFT] [, CONTROL]: a key in quotes
  // (^X for a control character) or a number.
  std::vector<uint8_t> Accelerators() {
    ExpectBegin();
    std::vector<Accelerator> entries;
    while (!End()) {
      Accelerator entry;
      const Token& event = Peek();
      bool quoted = false;
      if (event.kind == TokenKind::String) {
        const std::u16string key = String();
        quoted = true;
        if (key.size() == 2 && key[0] == u'^')
          entry.key = static_cast<uint16_t>(std::toupper(key[1]) - 'A' + 1);
        else if (key.size() == 1)
          entry.key = key[0];
        else
          Fail(event, "one key expected in quotes");
      } else {
        entry.key = Word();
      }
      Comma();
      entry.id = Word();
      while (Accept(",")) {
        const Token& option = Next();
        if (IsKeyword(option, "VIRTKEY"))
          entry.flags |= 0x01;
        else if (IsKeyword(option, "NOINVERT"))
          entry.flags |= 0x02;
        else if (IsKeyword(option, "SHIFT"))
          entry.flags |= 0x04;
        else if (IsKeyword(option, "CONTROL"))
          entry.flags |= 0x08;
        else if (IsKeyword(option, "ALT"))
          entry.flags |= 0x10;
        else if (!IsKeyword(option, "ASCII"))
          Fail(option, "unknown accelerator option " + option.text);
      }
      // A virtual key in quotes is its letter in upper case.
      if (quoted && (entry.flags & 0x01) && entry.key < 128)
        entry.key = static_cast<uint16_t>(std::toupper(entry.key));
      entries.push_back(entry);
    }
    return EncodeAccelerators(entries);
  }

  std::vector<uint8_t> Toolbar() {
    const uint16_t width = Word();
    Comma();
    const uint16_t height = Word();
    ExpectBegin();
    std::vector<uint16_t> ids;
    while (!End()) {
      if (Accept("SEPARATOR"))
        ids.push_back(0);
      else if (Accept("BUTTON"))
        ids.push_back(Word());
      else
        Fail(Peek(), "BUTTON or SEPARATOR expected");
    }
    return EncodeToolbar(width, height, ids);
  }

  std::vector<uint8_t> Version() {
    FixedVersion fixed;
    for (;;) {
      if (Accept("FILEVERSION"))
        FourPart(fixed.fileMS, fixed.fileLS);
      else if (Accept("PRODUCTVERSION"))
        FourPart(fixed.productMS, fixed.productLS);
      else if (Accept("FILEFLAGSMASK"))
        fixed.flagsMask = Number().number;
      else if (Accept("FILEFLAGS"))
        fixed.flags = Number().number;
      else if (Accept("FILEOS"))
        fixed.os = Number().number;
      else if (Accept("FILETYPE"))
        fixed.type = Number().number;
      else if (Accept("FILESUBTYPE"))
        fixed.subtype = Number().number;
      else
        break;
    }
    return EncodeVersion(fixed, VersionBlock());
  }

  void FourPart(uint32_t& high, uint32_t& low) {
    uint32_t parts[4] = {};
    for (int i = 0; i < 4; ++i) {
      if (i) Comma();
      parts[i] = Word();
    }
    high = parts[0] << 16 | parts[1];
    low = parts[2] << 16 | parts[3];
  }

  // BLOCK "key" BEGIN ... END and VALUE "key", values: a string, or numbers (a word each, a
  // double word when written with L).
  std::vector<VersionNode> VersionBlock() {
    ExpectBegin();
    std::vector<VersionNode> nodes;
    while (!End()) {
      VersionNode node;
      if (Accept("BLOCK")) {
        node.key = String();
        node.isText = true;
        node.children = VersionBlock();
      } else if (Accept("VALUE")) {
        node.key = String();
        Comma();
        if (Peek().kind == TokenKind::String) {
          node.isText = true;
          node.text = String();
        } else {
          Bytes binary;
          do {
            const Value value = Number();
            if (value.isLong)
              binary.Dword(value.number);
            else
              binary.Word(value.number);
          } while (Accept(","));
          node.binary = binary.Take();
        }
      } else {
        Fail(Peek(), "BLOCK or VALUE expected");
      }
      nodes.push_back(std::move(node));
    }
    return nodes;
  }

  // Numbers (a word each, a double word when written with L) and strings (8-bit text in the
  // ANSI code page, or UTF-16 when written L"..."), neither terminated.
  std::vector<uint8_t> RawData() {
    ExpectBegin();
    Bytes data;
    while (!End()) {
      if (Peek().kind == TokenKind::String) {
        const Token& token = Next();
        if (token.wide)
          data.Text(token.string, false);
        else
          for (char c : platform::Utf16ToAnsi(token.string)) data.Byte(static_cast<uint8_t>(c));
      } else {
        const Value value = Number();
        if (value.isLong)
          data.Dword(value.number);
        else
          data.Word(value.number);
      }
      Accept(",");
    }
    return data.Take();
  }

  std::vector<Token> m_tokens;
  size_t m_pos = 0;
  Preprocessor& m_preprocessor;
  const Macros& m_macros;
  uint16_t m_language = kDefaultLanguage;
  uint16_t m_nextIconId = 1;
  std::vector<Resource> m_resources;
  // (language, block) to the strings of the block by their place in it.
  std::map<std::pair<uint16_t, int>, std::map<int, std::u16string>> m_strings;
};

}  // namespace

std::vector<Resource> CompileScript(const std::string& path, const Options& options,
                                    std::vector<std::string>* dependencies) {
  Preprocessor preprocessor(options);
  std::vector<Token> tokens = preprocessor.Run(path);
  std::vector<Resource> resources;
  if (!tokens.empty()) resources = Parser(std::move(tokens), preprocessor).Run();
  if (dependencies) dependencies->assign(preprocessor.Files().begin(), preprocessor.Files().end());
  return resources;
}

}  // namespace rc
