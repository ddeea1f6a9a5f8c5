#include "core/CodePage.h"

#include <cstring>

#include "core/Utf.h"
#include "winnls.h"

namespace platform {
namespace {

// 0x80 to 0x9F of Windows-1252; the five bytes the code page leaves unassigned map to the
// control characters of the same value, as Windows maps them.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool Utf16ToAnsiByte(char16_t c, unsigned char& byte) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    byte = static_cast<unsigned char>(c);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == c) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

size_t SourceLength(const char* text, int count) {
  return count < 0 ? std::strlen(text) + 1 : static_cast<size_t>(count);
}

size_t SourceLength(const char16_t* text, int count) {
  if (count >= 0) return static_cast<size_t>(count);
  size_t n = 0;
  while (text[n]) ++n;
  return n + 1;
}

}  // namespace

char16_t AnsiByteToUtf16(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

std::u16string AnsiToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (unsigned char c : text) out.push_back(AnsiByteToUtf16(c));
  return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    unsigned char byte;
    out.push_back(Utf16ToAnsiByte(c, byte) ? static_cast<char>(byte) : '?');
  }
  return out;
}

}  // namespace platform


int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR source, int sourceBytes, LPWSTR target,
                        int targetChars) {
  if (!source || sourceBytes == 0 || sourceBytes < -1 || targetChars < 0) return 0;
  const std::string_view bytes(source, platform::SourceLength(source, sourceBytes));
  std::u16string wide;
  if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == 1252)
    wide = platform::AnsiToUtf16(bytes);
  else if (codePage == CP_UTF8)
    wide = platform::Utf8ToUtf16(bytes);
  else
    return 0;
  if (targetChars == 0) return static_cast<int>(wide.size());
  if (!target || wide.size() > static_cast<size_t>(targetChars)) return 0;
  std::memcpy(target, wide.data(), wide.size() * sizeof(char16_t));
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR source, int sourceChars, LPSTR target,
                        int targetBytes, LPCSTR defaultChar, BOOL* usedDefaultChar) {
  if (usedDefaultChar) *usedDefaultChar = FALSE;
  if (!source || sourceChars == 0 || sourceChars < -1 || targetBytes < 0) return 0;
  const std::u16string_view wide(source, platform::SourceLength(source, sourceChars));
  std::string bytes;
  if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == 1252) {
    const char fallback = defaultChar ? *defaultChar : '?';
    for (char16_t c : wide) {
      const std::string one = platform::Utf16ToAnsi(std::u16string_view(&c, 1));
      if (one[0] == '?' && c != u'?') {
        bytes.push_back(fallback);
        if (usedDefaultChar) *usedDefaultChar = TRUE;
      } else {
        bytes += one;
      }
    }
  } else if (codePage == CP_UTF8) {
    bytes = platform::Utf16ToUtf8(wide);
  } else {
    return 0;
  }
  if (targetBytes == 0) return static_cast<int>(bytes.size());
  if (!target || bytes.size() > static_cast<size_t>(targetBytes)) return 0;
  std::memcpy(target, bytes.data(), bytes.size());
  return static_cast<int>(bytes.size());
}
