#pragma once
// printf-style formatting of UTF-16 formats, with the handheld's meanings:
// %s a UTF-16 string, %S an 8-bit string, %c a UTF-16 character, %C an 8-bit one;
// %d %i %u %x %X %o take 32-bit ints ("l" too: long is 32 bits there), "ll" and "I64" 64-bit;
// %p, %f %e %g; flags - + space # 0, width and precision, also as *.
#include <cstdarg>
#include <string>

namespace platform {

std::u16string FormatV(const char16_t* format, va_list args);
std::u16string Format(const char16_t* format, ...);

}  // namespace platform
