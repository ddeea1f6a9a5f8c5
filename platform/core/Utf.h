#pragma once
// UTF-8 and UTF-16 conversions for the layer's own use (file names, logs).
#include <string>
#include <string_view>

namespace platform {

// Ill-formed input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace platform
