#include "Formats.h"

namespace rc {
namespace {

constexpr uint16_t kMenuPopup = 0x10;
constexpr uint16_t kMenuEnd = 0x80;
constexpr uint8_t kLastAccelerator = 0x80;
constexpr uint32_t kDialogSetFont = 0x40;
constexpr uint32_t kFixedSignature = 0xFEEF04BD;
constexpr uint32_t kFixedStructVersion = 0x00010000;
constexpr size_t kIconDirBytes = 6;
constexpr size_t kIconEntryBytes = 16;
constexpr size_t kBitmapFileHeaderBytes = 14;

void NameOrNumberTo(Bytes& out, const NameOrNumber& value) {
  if (value.isNumber) {
    out.Word(0xFFFF);
    out.Word(value.number);
  } else {
    out.Text(value.text);
  }
}

void MenuItemsTo(Bytes& out, const std::vector<MenuItem>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    const uint16_t end = i + 1 == items.size() ? kMenuEnd : 0;
    if (item.isPopup) {
      out.Word(kMenuPopup | end);
      out.Text(item.text);
      MenuItemsTo(out, item.popup);
    } else {
      out.Word(end);
      out.Word(item.separator ? 0 : item.id);
      out.Text(item.separator ? u"" : item.text);
    }
  }
}

// A node: its length, its value's length, its type (1 text, 0 binary), its key, then the
// value and the children, each starting on a double word. The length leaves out the padding
// after the node.
void VersionNodeTo(Bytes& out, const VersionNode& node, const std::vector<uint8_t>* fixed) {
  out.AlignTo4();
  const size_t start = out.Size();
  out.Word(0);
  if (fixed)
    out.Word(static_cast<uint32_t>(fixed->size()));
  else if (node.isText)
    out.Word(node.text.empty() ? 0 : static_cast<uint32_t>(node.text.size() + 1));
  else
    out.Word(static_cast<uint32_t>(node.binary.size()));
  out.Word(node.isText ? 1 : 0);
  out.Text(node.key);
  out.AlignTo4();
  if (fixed)
    out.Append(*fixed);
  else if (node.isText && !node.text.empty())
    out.Text(node.text);
  else
    out.Append(node.binary);
  for (const VersionNode& child : node.children) VersionNodeTo(out, child, nullptr);
  out.PatchWord(start, static_cast<uint32_t>(out.Size() - start));
}

uint32_t ReadLittle(const std::vector<uint8_t>& data, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | data[at + i];
  return value;
}

}  // namespace

void Bytes::Word(uint32_t value) {
  m_data.push_back(static_cast<uint8_t>(value));
  m_data.push_back(static_cast<uint8_t>(value >> 8));
}

void Bytes::Dword(uint32_t value) {
  Word(value & 0xFFFF);
  Word(value >> 16);
}

void Bytes::Text(const std::u16string& text, bool terminate) {
  for (char16_t c : text) Word(c);
  if (terminate) Word(0);
}

void Bytes::AlignTo4() {
  while (m_data.size() % 4) m_data.push_back(0);
}

void Bytes::PatchWord(size_t offset, uint32_t value) {
  m_data[offset] = static_cast<uint8_t>(value);
  m_data[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// The template: style, extended style, the number of controls, the place and size, no
// menu, the default class, the caption and (with DS_SETFONT) the font; then each control on a
// double word: styles, place and size, id, class, title and no creation data.
std::vector<uint8_t> EncodeDialog(const Dialog& dialog) {
  Bytes out;
  out.Dword(dialog.style);
  out.Dword(dialog.exStyle);
  out.Word(static_cast<uint32_t>(dialog.controls.size()));
  for (int16_t v : {dialog.x, dialog.y, dialog.cx, dialog.cy}) out.Word(static_cast<uint16_t>(v));
  out.Word(0);
  out.Word(0);
  out.Text(dialog.caption);
  if (dialog.style & kDialogSetFont) {
    out.Word(dialog.pointSize);
    out.Text(dialog.face);
  }
  for (const DialogControl& control : dialog.controls) {
    out.AlignTo4();
    out.Dword(control.style);
    out.Dword(control.exStyle);
    for (int16_t v : {control.x, control.y, control.cx, control.cy})
      out.Word(static_cast<uint16_t>(v));
    out.Word(control.id);
    NameOrNumberTo(out, control.className);
    NameOrNumberTo(out, control.title);
    out.Word(0);
  }
  return out.Take();
}

std::vector<uint8_t> EncodeMenu(const std::vector<MenuItem>& items) {
  Bytes out;
  out.Word(0);
  out.Word(0);
  MenuItemsTo(out, items);
  return out.Take();
}

std::vector<uint8_t> EncodeAccelerators(const std::vector<Accelerator>& entries) {
  Bytes out;
  for (size_t i = 0; i < entries.size(); ++i) {
    out.Word(entries[i].flags | (i + 1 == entries.size() ? kLastAccelerator : 0));
    out.Word(entries[i].key);
    out.Word(entries[i].id);
    out.Word(0);
  }
  return out.Take();
}

std::vector<uint8_t> EncodeToolbar(uint16_t width, uint16_t height,
                                   const std::vector<uint16_t>& ids) {
  Bytes out;
  out.Word(1);
  out.Word(width);
  out.Word(height);
  out.Word(static_cast<uint32_t>(ids.size()));
  for (uint16_t id : ids) out.Word(id);
  return out.Take();
}

std::vector<uint8_t> EncodeStringBlock(const std::map<int, std::u16string>& strings) {
  Bytes out;
  for (int i = 0; i < 16; ++i) {
    const auto found = strings.find(i);
    const std::u16string text = found == strings.end() ? u"" : found->second;
    out.Word(static_cast<uint32_t>(text.size()));
    out.Text(text, false);
  }
  return out.Take();
}

std::vector<uint8_t> EncodeVersion(const FixedVersion& fixed,
                                   const std::vector<VersionNode>& blocks) {
  Bytes info;
  for (uint32_t v :
       {kFixedSignature, kFixedStructVersion, fixed.fileMS, fixed.fileLS, fixed.productMS,
        fixed.productLS, fixed.flagsMask, fixed.flags, fixed.os, fixed.type, fixed.subtype, 0u, 0u})
    info.Dword(v);
  const std::vector<uint8_t> fixedBytes = info.Take();
  VersionNode root;
  root.key = u"VS_VERSION_INFO";
  root.children = blocks;
  Bytes out;
  VersionNodeTo(out, root, &fixedBytes);
  return out.Take();
}

// The file: a header (reserved, type 1, count) and an entry per image (width, height,
// colours, reserved, planes, bits, size, offset); the group keeps each entry's first twelve
// bytes and puts the image's number where the offset was.
IconGroup SplitIconFile(const std::vector<uint8_t>& file, uint16_t firstId, const std::string& name,
                        const std::string& where, int line) {
  if (file.size() < kIconDirBytes || ReadLittle(file, 0, 2) != 0 || ReadLittle(file, 2, 2) != 1)
    throw Error(where, line, name + " is not an icon file");
  const uint32_t count = ReadLittle(file, 4, 2);
  if (count == 0 || file.size() < kIconDirBytes + count * kIconEntryBytes)
    throw Error(where, line, name + " holds no image");
  IconGroup result;
  Bytes group;
  group.Word(0);
  group.Word(1);
  group.Word(count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t entry = kIconDirBytes + i * kIconEntryBytes;
    const uint32_t size = ReadLittle(file, entry + 8, 4);
    const uint32_t offset = ReadLittle(file, entry + 12, 4);
    if (offset > file.size() || size > file.size() - offset)
      throw Error(where, line, "image " + std::to_string(i + 1) + " lies outside " + name);
    result.images.emplace_back(file.begin() + offset, file.begin() + offset + size);
    for (size_t b = 0; b < 12; ++b) group.Byte(file[entry + b]);
    group.Word(static_cast<uint32_t>(firstId + i));
  }
  result.group = group.Take();
  return result;
}

std::vector<uint8_t> BitmapResource(const std::vector<uint8_t>& file, const std::string& name,
                                    const std::string& where, int line) {
  if (file.size() <= kBitmapFileHeaderBytes || file[0] != 'B' || file[1] != 'M')
    throw Error(where, line, name + " is not a bitmap file");
  return std::vector<uint8_t>(file.begin() + kBitmapFileHeaderBytes, file.end());
}

}  // namespace rc
