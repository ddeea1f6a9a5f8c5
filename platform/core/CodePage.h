#pragma once
// The ANSI code page (Windows-1252), for the layer's own use.
#include <string>
#include <string_view>

namespace platform {

char16_t AnsiByteToUtf16(unsigned char byte);
std::u16string AnsiToUtf16(std::string_view text);
// Characters the code page has no byte for become '?'.
std::string Utf16ToAnsi(std::u16string_view text);

}  // namespace platform
