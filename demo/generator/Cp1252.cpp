#include "Cp1252.h"

#include <stdexcept>

namespace demo {

namespace {

// Windows-1252 puts its own characters (the euro sign, curly quotes, ...) in 0x80 to 0x9F,
// where Latin-1 has control codes; those are left out rather than mistranslated.
constexpr unsigned kFirstLatin1Letter = 0xA0;

}  // namespace

std::string ToWindows1252(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte == '\n') {
      out += "\r\n";
    } else if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else if ((byte & 0xE0) == 0xC0 && i + 1 < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
      const unsigned code =
          ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      if (code < kFirstLatin1Letter) {
        throw std::runtime_error("not in Windows-1252's Latin-1 part: " + std::string(utf8));
      }
      out += static_cast<char>(code);
      ++i;
    } else {
      throw std::runtime_error("not in Windows-1252's Latin-1 part: " + std::string(utf8));
    }
  }
  return out;
}

}  // namespace demo
