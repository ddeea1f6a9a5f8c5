// Windows-1252, the 8-bit text of the program's setup file and captions.
#pragma once

#include <string>
#include <string_view>

namespace demo {

// The UTF-8 text in Windows-1252, each '\n' written as CR LF. Only the characters up to
// U+00FF (ASCII and the Latin-1 letters, which Windows-1252 holds at the same codes) are
// taken; any other character, or text that is not UTF-8, throws std::runtime_error.
std::string ToWindows1252(std::string_view utf8);

}  // namespace demo
