#pragma once
// The binary forms of the resources, as the handheld's resource readers expect them: little
// endian words and double words, UTF-16 strings, double-word alignment where the format asks.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Script.h"

namespace rc {

class Bytes {
 public:
  void Byte(uint8_t value) { m_data.push_back(value); }
  void Word(uint32_t value);
  void Dword(uint32_t value);
  // The characters and, with terminate, a zero character.
  void Text(const std::u16string& text, bool terminate = true);
  void Append(const std::vector<uint8_t>& bytes) {
    m_data.insert(m_data.end(), bytes.begin(), bytes.end());
  }
  void AlignTo4();
  // Overwrites the word at offset.
  void PatchWord(size_t offset, uint32_t value);
  size_t Size() const { return m_data.size(); }
  std::vector<uint8_t> Take() { return std::move(m_data); }

 private:
  std::vector<uint8_t> m_data;
};

// A name or a class in a dialog template: a number (written 0xFFFF, number) or a string.
struct NameOrNumber {
  bool isNumber = false;
  uint16_t number = 0;
  std::u16string text;
};

struct DialogControl {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t id = 0;
  NameOrNumber className;
  NameOrNumber title;
};

struct Dialog {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::u16string caption;
  bool hasFont = false;
  uint16_t pointSize = 0;
  std::u16string face;
  std::vector<DialogControl> controls;
};
std::vector<uint8_t> EncodeDialog(const Dialog& dialog);

struct MenuItem {
  std::u16string text;
  uint16_t id = 0;
  bool separator = false;
  std::vector<MenuItem> popup;  // a pop-up's items
  bool isPopup = false;
};
std::vector<uint8_t> EncodeMenu(const std::vector<MenuItem>& items);

struct Accelerator {
  uint8_t flags = 0;
  uint16_t key = 0;
  uint16_t id = 0;
};
std::vector<uint8_t> EncodeAccelerators(const std::vector<Accelerator>& entries);

std::vector<uint8_t> EncodeToolbar(uint16_t width, uint16_t height,
                                   const std::vector<uint16_t>& ids);

// One block of a string table: the strings of numbers 16n to 16n + 15 (absent ones empty).
std::vector<uint8_t> EncodeStringBlock(const std::map<int, std::u16string>& strings);

struct VersionNode {
  std::u16string key;
  bool isText = false;
  std::u16string text;          // a text value
  std::vector<uint8_t> binary;  // a binary value
  std::vector<VersionNode> children;
};
struct FixedVersion {
  uint32_t fileMS = 0, fileLS = 0, productMS = 0, productLS = 0;
  uint32_t flagsMask = 0, flags = 0, os = 0, type = 0, subtype = 0;
};
std::vector<uint8_t> EncodeVersion(const FixedVersion& fixed,
                                   const std::vector<VersionNode>& blocks);

// An icon file split into its images and the group that lists them; the images take the
// numbers from firstId on. Throws Error (at where and line, naming the file) when the file is
// no icon file.
struct IconGroup {
  std::vector<std::vector<uint8_t>> images;
  std::vector<uint8_t> group;
};
IconGroup SplitIconFile(const std::vector<uint8_t>& file, uint16_t firstId, const std::string& name,
                        const std::string& where, int line);

// A bitmap file without its file header. Throws Error when the file is no bitmap file.
std::vector<uint8_t> BitmapResource(const std::vector<uint8_t>& file, const std::string& name,
                                    const std::string& where, int line);

}  // namespace rc
